#pragma once
// Tests that change the program-wide alphabet setting put the start value back.
#include <gtest/gtest.h>

#include "science/dna_text.h"

class RestoresAlphabetSetting : public ::testing::Test {
protected:
    void TearDown() override { Bio_Module::AllowedDNAcharacters = "GATC"; }
};
