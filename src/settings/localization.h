#pragma once
// The program's user-visible texts, looked up by key in the user's language with
// the English text as the fallback. A key is the owner's name, a point and the
// constant's name ("Localization.kMenu_File_Quit", "Window_Oligo.kST_Length").
// Translations are Qt translation files; every lookup goes through the
// translators installed on the application, asked with the owner as context and
// the whole key as source text. Nothing is cached, so every call asks again.
#include <QLocale>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/dialogs.h"

namespace Localization {

// The text stored under `key` by the installed translators, or `english` when none
// has one.
QString Text(std::string_view key, std::string_view english);

// Installs the translation for the locale's language from the application's
// resources (":/translations/strandwright_<language>.qm"), replacing one installed
// earlier; answers whether one was found.
bool LoadTranslation(const QLocale& locale = QLocale::system());

// Window titles.
QString kWin_Strandwright();
QString kWin_Splash();
QString kWin_Oligo();
QString kWin_Preferences();
QString kWin_AdjustLists();
QString kWin_CleanUp();
QString kWin_Progress();
QString kWin_CalculateOligoConcentration();
QString kWin_CalculatePercentCorrectPCR();
QString kWin_CalculateEffectOfSingleBaseMutations();
QString kWin_Mix();
QString kWin_Decay();
QString kWin_Info_IUPAC_CodesForDNA();
QString kWin_Info_GeneticCode();
QString kWin_Info_AminoAcids();
QString kWin_Info_NucleicAcidData();
QString kWin_Info_NucleotideData();
QString kWin_Info_Modifications();
QString kWin_Info_Polymerases();
QString kWin_Info_DyeMigration();
QString kWindow_About();
QString kWin_ReadMe();
QString kWin_MoreScientificSoftwareForTheLab();
QString kWin_JobWanted();

// Menu titles and items, menu by menu in menu-bar order.
QString kMenu_File();
QString kMenu_File_OpenOligoList();
QString kMenu_File_ImportIntoOligoList();
QString kMenu_File_Close();
QString kMenu_File_SaveOligoList();
QString kMenu_File_SaveOligoListAs();
QString kMenu_File_OpenTemplateSequence();
QString kMenu_File_Quit();

QString kMenu_Edit();
QString kMenu_Edit_Undo();
QString kMenu_Edit_Cut();
QString kMenu_Edit_Copy();
QString kMenu_Edit_Paste();
QString kMenu_Edit_Clear();
QString kMenu_Edit_SelectAll();
QString kMenu_Edit_AllLowerCase();
QString kMenu_Edit_AllUpperCase();
QString kMenu_Edit_KeepOnlyGATC();
QString kMenu_Edit_KeepOnlyIUPACcodes();
QString kMenu_Edit_KeepOnlyExtendedIUPACCodes();
QString kMenu_Edit_InvertSelectedSequence();
QString kMenu_Edit_SpeakOnEntry();
QString kMenu_Edit_ReadBack();

QString kMenu_AdjustLists();
QString kMenu_Adjust_OrderedBy();
QString kMenu_Adjust_PurityList();
QString kMenu_Adjust_ModificationsList();
QString kMenu_Adjust_ScaleList();
QString kMenu_Adjust_SuppliersList();
QString kMenu_Adjust_InstituteList();
QString kMenu_Adjust_MadeUpInList();
QString kMenu_Adjust_OftenUsedSequencesList();
QString kMenu_Adjust_RestrictionEnzymesList();
QString kMenu_CleanUp();

QString kMenu_Oligo_NewOligo();
QString kMenu_Oligo_Delete();

QString kMenu_SequencesMenu();

QString kMenu_Import();
QString kMenu_Import_AmplifyOligoList();
QString kMenu_Import_Amplify3OligoList();

QString kMenu_Export();
QString kMenu_Export_OligoListForAmplify();
QString kMenu_Export_OligoListForAmplify3();
QString kMenu_File_ExportSuitableOligos();
QString kMenu_Export_SuitablePrimersForAmplify();
QString kMenu_Export_SuitablePrimersForAmplify3();

QString kMenu_Calculations();
QString kMenu_Calculations_MeasureOligoConcentration();
QString kMenu_Calculations_PercentCorrectPCR();
QString kMenu_Calculations_EffectOfSingleBaseMutations();
QString kMenu_CalculateMix();
QString kMenu_RadioactiveDecay();

QString kMenu_Info_IUPAC_CodesForDNA();
QString kMenu_Info_GeneticCode();
QString kMenu_Info_AminooAcidCode();
QString kMenu_Info_NucleicAcidData();
QString kMenu_Info_Nucleotides();
QString kMenu_Info_OligoModifications();
QString kMenu_Info_Polymerases();
QString kMenu_Info_DyeMigration();
QString kMenu_Adjust_ShowTips();
QString kMenu_About();

QString kMenu_Software();
QString kMenu_Companies();

QString kMenu_Extras_ReadMe();
QString kMenu_Extras_EmailSuggestion();
QString kMenu_Extras_AddMeToMailingList();
QString kMenu_Extras_JobSearch();
QString kMenu_CheckForUpdates();

// Button captions and the help-line texts over buttons.
QString kPB_OK_Caption();
QString kPB_Cancel_Caption();
QString kPB_Save_Caption();
QString kPB_DontSave_Caption();
QString kPB_Close_Caption();
QString kPB_Copy_Caption();
QString kPB_Clear_Caption();
QString kPB_SaveAsNew_Caption();
QString kPB_Open_Caption();
QString kPB_Import_Caption();

// The question before unsaved changes are closed or replaced: a caution with the
// buttons Save (action), Don't save (alternate) and Cancel.
fw::MessageDialog SaveChangesQuestion(std::string message, std::string explanation);
// The question before a Save stores a typed sequence without the characters that
// the alphabet in use leaves out (Save / Cancel): it names the alphabet and the
// characters, and Return keeps them (Cancel is the default).
fw::MessageDialog CharsLeftOutQuestion(std::string_view alphabet,
                                       const std::vector<std::string>& characters);
// The same for a template text stored in the sequence editor, whose Save leaves
// out only the characters inside sequence words that are no bases of a template
// (the IUPAC codes, with 4, 5 and 6 when `methylatedBases`), and the characters no
// stored text can hold (`unstorable`). A character that shows nothing is named by
// its number.
fw::MessageDialog StraysLeftOutQuestion(bool methylatedBases,
                                        const std::vector<std::string>& strays,
                                        const std::vector<std::string>& unstorable);
QString kPB_CheckFast();
QString kPB_Check();
QString kPB_Download_Program();
QString kPB_NewSequence_Caption();
QString kPB_DeleteSequence_Caption();
QString kPB_NewSequence_InfoText();
QString kPB_DeleteSequence_InfoText();
QString kPB_OK_InfoText();
QString kPB_Cancel_InfoText();

// Static texts, help-line texts and the update check's dialog texts.
QString kST_InfoText01();
QString kST_InfoText02();
QString kST_InfoText03();
QString kST_InfoText04();
QString kST_InfoText05();
QString kST_InfoText06();
QString kST_InfoText07();
QString kST_InfoText08();
QString kST_InfoText09();
QString kST_InfoText10();
QString kST_Link_InfoText();
QString kST_InfoText_AllConcentrationsInSameUnits();
QString kST_winAminoAcidCode_AminoAcidData();
QString kST_SelectedRange();
QString kST_Update_available();
QString kST_No_Update_available();
QString kST_Select_the_Save_Location();

// Tab captions of the lists window, in tab order.
QString kTab_OrderedBy();
QString kTab_Purity();
QString kTab_Modifications();
QString kTab_Scale();
QString kTab_Suppliers();
QString kTab_Quality();
QString kTab_Institute();
QString kTab_MadeUpIn();
QString kTab_Sequences();

// Column headings of the often-used sequences list, separated by tabs.
QString kLB_Often_used_sequences();

// Messages and pieces of composed texts.
QString k_NothingToSave();
QString k_LongestOligo();
QString k_FileExportSuitableOligos_DefaultNameOfFile();
QString k_NoDataReceived();
QString k_My_Version();
QString k_Current_Version();
// Followed by the address, the mail recipient or the folder that could not be opened.
QString k_NoWebBrowser();
QString k_NoMailProgram();
QString k_NoFileBrowser();
// The questions about an oligo list's unsaved changes: before the program closes
// it, before another list replaces it (%1 the file's name), and what follows both.
QString k_SaveListBeforeClosing();
QString k_SaveListBeforeOpening();
QString k_UnsavedChangesLost();
// The question of CharsLeftOutQuestion: %1 the alphabet, %2 the characters.
QString k_CharsLeftOutQuestion();
QString k_CharsLeftOutExplanation();
// The question of StraysLeftOutQuestion: %1 the template's letters, %2 the characters.
QString k_StraysLeftOutQuestion();
QString k_StraysLeftOutExplanation();
// The template field's Invert, Revert or Complement refused: %1 the line that
// would read otherwise.
QString k_BasesWouldReadOtherwise();
// The bases of a template, as the question names them.
QString k_TemplateLetters();
QString k_TemplateLettersMethylated();
// Its sentence on characters no stored text holds: %1 the characters.
QString k_UnstorableQuestion();
QString k_UnstorableExplanation();
QString k_CancelKeepsTheForm();

}  // namespace Localization

// Declares, inside a window class, its own localized text constant Owner.Name:
//   SW_LOCALIZED_TEXT(Window_Strandwright, kST_Oligos_in_List, "Oligos in list: ")
// gives the static member function kST_Oligos_in_List(), keyed
// "Window_Strandwright.kST_Oligos_in_List". The key is spelt from the names, so
// it cannot drift from them.
#define SW_LOCALIZED_TEXT(Owner, Name, English) \
    static QString Name() { return ::Localization::Text(#Owner "." #Name, English); }
