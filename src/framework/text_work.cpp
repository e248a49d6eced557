/*
 * Keeps one running total per thread, and a counter records that total when made and answers how
 * far it has risen since.
 */
#include "framework/text_work.h"

namespace {

thread_local qsizetype counted = 0;

}  // namespace

namespace fw {

void countTextWork(qsizetype characters) noexcept { counted += characters; }

TextWorkCounter::TextWorkCounter() : start_(counted) {}

qsizetype TextWorkCounter::characters() const { return counted - start_; }

}  // namespace fw
