/*
 * Turns keys into user-visible texts through the translators installed on the application, and
 * builds the caution dialogs that ask about unsaved or dropped content. Text is the one lookup
 * that every constant goes through. LoadTranslation swaps the single translator it installed,
 * after which every later Text call, and every dialog built afterwards, reads the new language.
 * The dialog builders fetch their captions and sentences when called and name characters that
 * would show nothing by their code numbers.
 */
#include "settings/localization.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>
#include <QTranslator>

#include "framework/convert.h"

namespace Localization {

// Splits the key at its first point to get the context and passes the whole key as the source
// text. For example, "Localization.kMenu_File_Quit" is asked in context "Localization" with that
// full key, and a key with no point is asked with an empty context. Both are copied into
// QByteArray because translate takes null-terminated strings and a string_view need not end in
// one.
QString Text(std::string_view key, std::string_view english)
{
    const std::size_t point = key.find('.');
    const QByteArray context(key.data(), point == std::string_view::npos
                                             ? 0
                                             : static_cast<qsizetype>(point));
    const QByteArray source(key.data(), static_cast<qsizetype>(key.size()));
    // Without a translation Qt hands the source text back, which is the key here.
    const QString answer = QCoreApplication::translate(context.constData(), source.constData());
    // A translation whose text equals the key itself is also taken as none, so the English text is
    // returned in its place.
    if (answer == QString::fromUtf8(source))
        return QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size()));
    return answer;
}

bool LoadTranslation(const QLocale& locale)
{
    // The one translator this function has installed, kept across calls so that the next language
    // replaces it rather than stacking on it; Qt asks translators installed later first.
    static QTranslator* installed = nullptr;
    // Parented to the application object, so a translator that is never removed is destroyed along
    // with it.
    auto* translator = new QTranslator(QCoreApplication::instance());
    // Looks in the resource folder for a file built from the prefix, the separator and the
    // locale's languages. The new translator is loaded before the installed one is touched, so a
    // failed load deletes only the new one, returns false and leaves the previous language in
    // force.
    if (!translator->load(locale, QStringLiteral("strandwright"), QStringLiteral("_"),
                          QStringLiteral(":/translations"))) {
        delete translator;
        return false;
    }
    // On the first successful call nothing is installed yet and this step is skipped; otherwise
    // the old translator is removed and freed before its successor goes in.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

// One line per constant; the key is spelt from the constant's name.
#define SW_TEXT(Name, English) \
    QString Name() { return Text("Localization." #Name, English); }

// Each line expands to a function returning Text("Localization." plus its own name, English), so
// kMenu_File_Quit looks up "Localization.kMenu_File_Quit" in context "Localization". Renaming a
// constant changes its key, and existing translations then no longer match it. The English
// fallbacks carry the menu accelerators after "&" and the %1 and %2 placeholders that callers fill
// with QString::arg.
SW_TEXT(kWin_Strandwright, "Strandwright")
SW_TEXT(kWin_Splash, "Welcome to Strandwright")
SW_TEXT(kWin_Oligo, "Oligo")
SW_TEXT(kWin_Preferences, "Preferences")
SW_TEXT(kWin_AdjustLists, "Adjust Lists")
SW_TEXT(kWin_CleanUp, "Clean up oligo database & lists")
SW_TEXT(kWin_Progress, "Progress")
SW_TEXT(kWin_CalculateOligoConcentration, "Calculate oligo concentration")
SW_TEXT(kWin_CalculatePercentCorrectPCR, "Calculate % correct PCR product")
SW_TEXT(kWin_CalculateEffectOfSingleBaseMutations, "Calculate effect of single base mutations")
SW_TEXT(kWin_Mix, "Mixing of two solutions")
SW_TEXT(kWin_Decay, "Radioactive Decay")
SW_TEXT(kWin_Info_IUPAC_CodesForDNA, "IUPAC Codes for DNA")
SW_TEXT(kWin_Info_GeneticCode, "The Genetic Code")
SW_TEXT(kWin_Info_AminoAcids, "Amino Acids")
SW_TEXT(kWin_Info_NucleicAcidData, "Nucleic Acid Data")
SW_TEXT(kWin_Info_NucleotideData, "Nucleotide Data")
SW_TEXT(kWin_Info_Modifications, "Info about modifications")
SW_TEXT(kWin_Info_Polymerases, "Commonly Used Polymerases")
SW_TEXT(kWin_Info_DyeMigration, "Dye Migration")
SW_TEXT(kWindow_About, "About")
SW_TEXT(kWin_ReadMe, "Read Me")
SW_TEXT(kWin_MoreScientificSoftwareForTheLab, "More Scientific software for the lab")
SW_TEXT(kWin_JobWanted, "Job wanted")

SW_TEXT(kMenu_File, "&File")
SW_TEXT(kMenu_File_OpenOligoList, "Open Oligo List \u2026")
SW_TEXT(kMenu_File_ImportIntoOligoList, "Import into Oligo List \u2026")
SW_TEXT(kMenu_File_Close, "Close")
SW_TEXT(kMenu_File_SaveOligoList, "Save Oligo List")
SW_TEXT(kMenu_File_SaveOligoListAs, "Save Oligo List as \u2026")
SW_TEXT(kMenu_File_OpenTemplateSequence, "Open Template Sequence \u2026")
SW_TEXT(kMenu_File_Quit, "&Quit")

SW_TEXT(kMenu_Edit, "&Edit")
SW_TEXT(kMenu_Edit_Undo, "&Undo")
SW_TEXT(kMenu_Edit_Cut, "Cu&t")
SW_TEXT(kMenu_Edit_Copy, "&Copy")
SW_TEXT(kMenu_Edit_Paste, "&Paste")
SW_TEXT(kMenu_Edit_Clear, "&Delete")
SW_TEXT(kMenu_Edit_SelectAll, "Select &All")
SW_TEXT(kMenu_Edit_AllLowerCase, "All Lower Case")
SW_TEXT(kMenu_Edit_AllUpperCase, "All UPPERCASE")
SW_TEXT(kMenu_Edit_KeepOnlyGATC, "Keep Only GATC in Selected Text")
SW_TEXT(kMenu_Edit_KeepOnlyIUPACcodes, "Keep Only IUPAC Codes in Selected Text")
SW_TEXT(kMenu_Edit_KeepOnlyExtendedIUPACCodes,
        "Keep Only Extended IUPAC Codes (includes 4,5,6) in Selected Text")
SW_TEXT(kMenu_Edit_InvertSelectedSequence, "Invert Selected Sequence (GGAAT -> ATTCC)")
SW_TEXT(kMenu_Edit_SpeakOnEntry, "Speak on Entry")
SW_TEXT(kMenu_Edit_ReadBack, "Read Back")

SW_TEXT(kMenu_AdjustLists, "&Lists")
SW_TEXT(kMenu_Adjust_OrderedBy, "Ordered by")
SW_TEXT(kMenu_Adjust_PurityList, "Purity")
SW_TEXT(kMenu_Adjust_ModificationsList, "Modifications")
SW_TEXT(kMenu_Adjust_ScaleList, "Scale")
SW_TEXT(kMenu_Adjust_SuppliersList, "Suppliers")
SW_TEXT(kMenu_Adjust_InstituteList, "Institutes")
SW_TEXT(kMenu_Adjust_MadeUpInList, "Made up in")
SW_TEXT(kMenu_Adjust_OftenUsedSequencesList, "Often Used Sequences")
SW_TEXT(kMenu_Adjust_RestrictionEnzymesList, "Restriction Enzymes")
SW_TEXT(kMenu_CleanUp, "Clean Up Oligo Data and Lists")

SW_TEXT(kMenu_Oligo_NewOligo, "New Oligo")
SW_TEXT(kMenu_Oligo_Delete, "Delete Oligo")

SW_TEXT(kMenu_SequencesMenu, "&Sequences")

SW_TEXT(kMenu_Import, "&Import")
SW_TEXT(kMenu_Import_AmplifyOligoList, "Import Amplify Oligo List")
SW_TEXT(kMenu_Import_Amplify3OligoList, "Import Amplify 3 (MacOS X) Oligo List")

SW_TEXT(kMenu_Export, "E&xport")
SW_TEXT(kMenu_Export_OligoListForAmplify, "Full Oligo List for Amplify")
SW_TEXT(kMenu_Export_OligoListForAmplify3, "Full Oligo List for Amplify 3 (MacOS X)")
SW_TEXT(kMenu_File_ExportSuitableOligos,
        "Export Suitable Oligos as Tab Delimited File (e.g. Excel) \u2026")
SW_TEXT(kMenu_Export_SuitablePrimersForAmplify, "Suitable Primers for Amplify")
SW_TEXT(kMenu_Export_SuitablePrimersForAmplify3, "Suitable Primers for Amplify 3")

SW_TEXT(kMenu_Calculations, "&Calculations")
SW_TEXT(kMenu_Calculations_MeasureOligoConcentration, "Measure Oligo Concentration")
SW_TEXT(kMenu_Calculations_PercentCorrectPCR, "Calculate % Correct PCR Product")
SW_TEXT(kMenu_Calculations_EffectOfSingleBaseMutations, "Effect of Single Base Mutations")
SW_TEXT(kMenu_CalculateMix, "Mixing of two solutions")
SW_TEXT(kMenu_RadioactiveDecay, "Radioactive Decay")

SW_TEXT(kMenu_Info_IUPAC_CodesForDNA, "IUPAC Codes for DNA")
SW_TEXT(kMenu_Info_GeneticCode, "Genetic Code")
SW_TEXT(kMenu_Info_AminooAcidCode, "Amino Acid Code")
SW_TEXT(kMenu_Info_NucleicAcidData, "Nucleic Acid Data")
SW_TEXT(kMenu_Info_Nucleotides, "Nucleotides")
SW_TEXT(kMenu_Info_OligoModifications, "Oligo Modifications")
SW_TEXT(kMenu_Info_Polymerases, "Polymerases")
SW_TEXT(kMenu_Info_DyeMigration, "Dye Migration")
SW_TEXT(kMenu_Adjust_ShowTips, "Show Tips")
SW_TEXT(kMenu_About, "About Strandwright")

SW_TEXT(kMenu_Software, "Soft&ware")
SW_TEXT(kMenu_Companies, "Com&panies")

SW_TEXT(kMenu_Extras_ReadMe, "Read Me")
SW_TEXT(kMenu_Extras_EmailSuggestion, "Email Suggestion")
SW_TEXT(kMenu_Extras_AddMeToMailingList, "Email \"Inform me about new versions\"")
SW_TEXT(kMenu_Extras_JobSearch, "Job Search")
SW_TEXT(kMenu_CheckForUpdates, "Check for updates \u2026")

SW_TEXT(kPB_OK_Caption, "Ok")
SW_TEXT(kPB_Cancel_Caption, "Cancel")
SW_TEXT(kPB_Save_Caption, "Save")
SW_TEXT(kPB_DontSave_Caption, "Don't save")
SW_TEXT(kPB_Close_Caption, "Close")
SW_TEXT(kPB_Copy_Caption, "Copy")
SW_TEXT(kPB_Clear_Caption, "Clear")
SW_TEXT(kPB_SaveAsNew_Caption, "Save as new")
SW_TEXT(kPB_Open_Caption, "Open")
SW_TEXT(kPB_Import_Caption, "Import")
SW_TEXT(kPB_CheckFast, "Check (fast)")
SW_TEXT(kPB_Check, "Check")
SW_TEXT(kPB_Download_Program, "Download program")
SW_TEXT(kPB_NewSequence_Caption, "new")
SW_TEXT(kPB_DeleteSequence_Caption, "delete")
SW_TEXT(kPB_NewSequence_InfoText,
        "Pressing this button will bring up a new window in which you can enter the relevant "
        "data for the new sequence.")
SW_TEXT(kPB_DeleteSequence_InfoText,
        "Pressing this button will delete the selected sequence(s) from the list.")
SW_TEXT(kPB_OK_InfoText, "Press OK to accept any changes you made.")
SW_TEXT(kPB_Cancel_InfoText, "Press cancel to discard any changes you made.")

SW_TEXT(kST_InfoText01,
        "Select a list to clean up in the left popup menu, then select the values from the "
        "right popup menus.  If you want to enter a new value then do this in the "
        "corresponding list.")
SW_TEXT(kST_InfoText02,
        "Please enter the name of the people who order oligos here (one value per line).")
SW_TEXT(kST_InfoText03,
        "Please enter the purity at which the oligos can be made here (one value per line).")
SW_TEXT(kST_InfoText04,
        "Please enter the modifications with which the oligos can be made here (one value per "
        "line).")
SW_TEXT(kST_InfoText05,
        "Please enter the scales at which the oligos can be made here (one value per line).")
SW_TEXT(kST_InfoText06,
        "Please enter the names of the suppliers who make your oligos into this field (one "
        "name per line).")
SW_TEXT(kST_InfoText07,
        "This field contains the quality values: A (= good), B (= ok), C (= acceptable), "
        "D (= weak), E (= bad). However this field will be used for a different purpose in the "
        "next version.")
SW_TEXT(kST_InfoText08,
        "Please enter the solvents used to resuspend the oligos (one value per line).")
SW_TEXT(kST_InfoText09,
        "Please enter the list of institutes or departments the oligos were ordered for (one "
        "value per line).")
SW_TEXT(kST_InfoText10,
        "This box presents a list of often used sequences that you can access from the menue.")
SW_TEXT(kST_Link_InfoText, "Clicking on this link will open it in the default browser.")
SW_TEXT(kST_InfoText_AllConcentrationsInSameUnits,
        "All concentrations must be entered in the same units (e.g. all as mM or all as "
        "\u00B5M)")
SW_TEXT(kST_winAminoAcidCode_AminoAcidData, "Amino Acid Data")
SW_TEXT(kST_SelectedRange, "selected: ")
SW_TEXT(kST_Update_available, "Update available: ")
SW_TEXT(kST_No_Update_available, "No update available: ")
SW_TEXT(kST_Select_the_Save_Location, "Select the Save Location")

SW_TEXT(kTab_OrderedBy, "Ordered By")
SW_TEXT(kTab_Purity, "Purity")
SW_TEXT(kTab_Modifications, "Modifications")
SW_TEXT(kTab_Scale, "Scale")
SW_TEXT(kTab_Suppliers, "Suppliers")
SW_TEXT(kTab_Quality, "Quality")
SW_TEXT(kTab_Institute, "Institute")
SW_TEXT(kTab_MadeUpIn, "Made up in")
SW_TEXT(kTab_Sequences, "Sequences")

SW_TEXT(kLB_Often_used_sequences, "Accession\tName\tComment\tSequence\tLink")

SW_TEXT(k_NothingToSave, "Nothing to save!")
SW_TEXT(k_LongestOligo, "   (longest oligo: ")
SW_TEXT(k_FileExportSuitableOligos_DefaultNameOfFile, "Suitable oligos.txt")
SW_TEXT(k_NoDataReceived,
        "No data were received. Please ensure that the computer is connected to the internet "
        "and try again.")
SW_TEXT(k_My_Version, "My version: ")
SW_TEXT(k_Current_Version, "Current version: ")
SW_TEXT(k_NoWebBrowser, "No web browser could be started. The address is: ")
SW_TEXT(k_NoMailProgram, "No mail program could be started. Please write to: ")
SW_TEXT(k_NoFileBrowser, "No file browser could be started. The folder is: ")

SW_TEXT(k_SaveListBeforeClosing, "Do you want to save changes to your oligo list before closing?")
SW_TEXT(k_SaveListBeforeOpening,
        "Do you want to save changes to your oligo list before opening \"%1\"?")
SW_TEXT(k_UnsavedChangesLost, "If you don't save, your changes will be lost. ")
// %1 the alphabet in use, %2 the characters.
SW_TEXT(k_CharsLeftOutQuestion,
        "The sequence holds characters that the allowed DNA characters (%1) do not include: %2")
SW_TEXT(k_CharsLeftOutExplanation,
        "Save stores the sequence without them. Cancel keeps the form as it is, to change the "
        "sequence or the preference \"Allowed DNA characters\".")
// %1 the alphabet in use, %2 the characters.
SW_TEXT(k_StraysLeftOutQuestion,
        "The sequence holds characters among its bases that are no bases of a template (%1): %2")
SW_TEXT(k_StraysLeftOutExplanation,
        "Save stores the sequence without them; its header lines, position labels, blanks and "
        "line breaks stay as typed.")
SW_TEXT(k_BasesWouldReadOtherwise,
        "Nothing was changed: with its bases changed, the line \u201C%1\u201D would read "
        "otherwise (a header line, a position label or bases where there were none), and the "
        "template would gain or lose bases.")
SW_TEXT(k_TemplateLetters, "IUPAC codes")
SW_TEXT(k_TemplateLettersMethylated, "IUPAC codes, 4, 5 and 6")
SW_TEXT(k_UnstorableQuestion, "The sequence holds characters that no stored text can hold: %1")
SW_TEXT(k_UnstorableExplanation,
        "Such a character is left out of header lines and sequence words; elsewhere \u00AB\uFFFD\u00BB "
        "stands in its place, so the template reads the rest as typed.")
SW_TEXT(k_CancelKeepsTheForm, "Cancel keeps the form as it is.")

#undef SW_TEXT

fw::MessageDialog SaveChangesQuestion(std::string message, std::string explanation)
{
    // Captions are fetched when the dialog is built, so they follow whichever translation is
    // installed at that moment. Message and explanation are moved in, since the caller passes them
    // by value.
    fw::MessageDialog dialog;
    dialog.icon = fw::MessageDialog::Icon::Caution;
    dialog.message = std::move(message);
    dialog.explanation = std::move(explanation);
    dialog.actionCaption = fw::fromQt(kPB_Save_Caption());
    dialog.cancelCaption = fw::fromQt(kPB_Cancel_Caption());
    // The third button, so leaving without saving is an explicit choice kept apart from Cancel.
    dialog.alternateCaption = fw::fromQt(kPB_DontSave_Caption());
    return dialog;
}

namespace {

// Save / Cancel about the characters a Save would leave out; Return keeps them.
fw::MessageDialog leftOutQuestion(const QString& message, const QString& explanation)
{
    // Unlike SaveChangesQuestion this sets no alternate caption and makes Cancel the default, so
    // pressing Return never drops characters.
    fw::MessageDialog dialog;
    dialog.icon = fw::MessageDialog::Icon::Caution;
    dialog.message = fw::fromQt(message);
    dialog.explanation = fw::fromQt(explanation);
    dialog.actionCaption = fw::fromQt(kPB_Save_Caption());
    dialog.cancelCaption = fw::fromQt(kPB_Cancel_Caption());
    dialog.cancelIsDefault = true;  // Return keeps the characters
    return dialog;
}

// Whether a character shows a glyph of its own: not a control or format character
// (U+200B, the soft hyphen, U+FEFF), a blank but the plain space (a no-break
// space, U+2003), a line or paragraph separator, a surrogate, a private-use or
// unassigned code or a noncharacter.
bool showsItself(char32_t code)
{
    // Checked before the category, because the plain space is Separator_Space and would otherwise
    // be named by its number.
    if (code == ' ') return true;
    // For example, U+00A0 is Separator_Space and U+00AD is Other_Format, so both come out as
    // numbers, while a letter, digit or symbol reaches the default branch.
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return !QChar::isNonCharacter(code);
    }
}

// The characters, a character that shows nothing by its number.
QString named(const std::vector<std::string>& characters)
{
    QStringList names;
    for (const std::string& character : characters) {
        // Only the first code point decides. A string holding more than one is shown whole when
        // that first one shows itself. An empty string gives code 0, a control character, and is
        // named U+0000.
        const QString c = fw::toQtWhole(character);
        const char32_t code = c.toUcs4().value(0);
        // The number is written in hex, padded to four digits and upper-cased: 0xAD becomes
        // "U+00AD" and 0xE000 becomes "U+E000". Codes longer than four digits keep all their
        // digits.
        names << (showsItself(code) ? c
                        : QStringLiteral("U+%1")
                              .arg(static_cast<uint>(code), 4, 16, QLatin1Char('0'))
                              .toUpper());
    }
    // Names are joined with a comma and a space, for example "X, U+00A0".
    return names.join(QStringLiteral(", "));
}

}  // namespace

fw::MessageDialog CharsLeftOutQuestion(std::string_view alphabet,
                                       const std::vector<std::string>& characters)
{
    // A single arg call with two values fills %1 and %2 in one pass, so a "%2" inside the alphabet
    // text is not replaced again by the character list.
    return leftOutQuestion(k_CharsLeftOutQuestion().arg(fw::toQt(alphabet), named(characters)),
                           k_CharsLeftOutExplanation());
}

fw::MessageDialog StraysLeftOutQuestion(bool methylatedBases,
                                        const std::vector<std::string>& strays,
                                        const std::vector<std::string>& unstorable)
{
    QStringList message, explanation;
    // Each question sentence and its explanation appear only for a non-empty list, so the dialog
    // speaks of strays, of unstorable characters, or of both.
    if (!strays.empty()) {
        message << k_StraysLeftOutQuestion().arg(
            methylatedBases ? k_TemplateLettersMethylated() : k_TemplateLetters(), named(strays));
        explanation << k_StraysLeftOutExplanation();
    }
    if (!unstorable.empty()) {
        message << k_UnstorableQuestion().arg(named(unstorable));
        explanation << k_UnstorableExplanation();
    }
    // Always added last, so the dialog has an explanation even when both lists are empty; in that
    // case the message is empty.
    explanation << k_CancelKeepsTheForm();
    // Question lines are stacked one per line, while explanation sentences run on separated by
    // spaces. For example, strays {"X"} alone gives one question line, and an explanation made of
    // the strays sentence followed by "Cancel keeps the form as it is."
    return leftOutQuestion(message.join(QLatin1Char('\n')), explanation.join(QLatin1Char(' ')));
}

}  // namespace Localization
