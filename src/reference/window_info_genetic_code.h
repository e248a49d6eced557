#pragma once
// The genetic code: every codon and its amino acid.
#include <string>

#include "reference/info_window.h"

class Window_Info_GeneticCode : public InfoWindow<Window_Info_GeneticCode> {
public:
    QString className() const override { return QStringLiteral("Window_Info_GeneticCode"); }

    // The codon grid as the clipboard gets it: the title, an empty line, the heading
    // and the four blocks of codon lines, cells separated by tabs.
    static std::string CopyText();

protected:
    void Layout() override;
    void CreateControls() override;
};
