#pragma once
// The genetic code: every codon and its amino acid.
#include "framework/window.h"

class Window_Info_GeneticCode : public fw::WindowClass<Window_Info_GeneticCode> {
public:
    QString className() const override { return QStringLiteral("Window_Info_GeneticCode"); }

protected:
    void Layout() override;
};
