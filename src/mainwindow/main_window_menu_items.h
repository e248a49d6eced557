#pragma once
// Every item of the main window's menu bar, by name, in the order the window's
// accessors are declared. The accessors look each item up again on every call, so
// they answer the menu bar's own item (its enabled state and check mark included).
#define SW_MAIN_WINDOW_MENU_ITEMS(X)                                                      \
    X(ExtrasMenu) X(CheckForUpdates) X(Extras_JobSearch) X(Separator16) X(Separator15)     \
    X(Extras_InformMeAboutNewReleases) X(Extras_EmailSuggestion) X(Extras_ReadMe)          \
    X(CompaniesMenu) X(Website_Sigma) X(Website_OSWEL) X(Website_MWG) X(Website_Invitrogen) \
    X(Website_GIBCO) X(SoftwareMenu) X(Websites_XPlasMap) X(UntitledSeparator)             \
    X(Websites_APE) X(Website_AnnHyb) X(UntitledMenu2) X(Website_AmplifX)                  \
    X(UntitledSeparator2) X(Website_Amplify) X(UntitledMenu3) X(Website_Primer3download)   \
    X(Website_Primer3) X(InfoMenu) X(Menu_About) X(Adjust_ShowTips) X(UntitledItem)        \
    X(Info_DyeMigration) X(Info_Polymerases) X(Info_OligoModifications) X(Info_Nucleotides) \
    X(Info_NucleicAcidData) X(Info_AminooAcidCode) X(Info_GeneticCode)                     \
    X(Info_IUPAC_CodesForDNA) X(CalculationsMenu) X(Calculations_RadioactiveDecay)         \
    X(Calculations_Mix) X(UntitledSeparator1) X(Calculations_EffectOfSingleBaseMutations)  \
    X(Calculations_PercentCorrectPCR) X(Calculations_MeasureOligoConcentration)            \
    X(ExportMenu) X(Export_SuitablePrimersForAmplify3) X(Export_SuitablePrimersForAmplify) \
    X(Separator3) X(File_ExportSuitableOligos) X(Separator12) X(Export_OligoListForAmplify3) \
    X(Export_OligoListForAmplify) X(ImportMenu) X(Import_Amplify3OligoList)                \
    X(Import_AmplifyOligoList) X(SequencesMenu) X(OligoMenu) X(Oligo_Delete)               \
    X(Oligo_NewOligo) X(AdjustListsMenu) X(Adjust_CleanUp) X(UntitledSeparator0)           \
    X(Adjust_RestrictionEnzymesList) X(Adjust_OftenUsedSequencesList) X(Adjust_MadeUpInList) \
    X(Adjust_InstituteList) X(Adjust_SuppliersList) X(Adjust_ScaleList)                    \
    X(Adjust_ModificationsList) X(Adjust_PurityList) X(Adjust_OrderedByList) X(EditMenu)    \
    X(Edit_ReadBack) X(Edit_SpeakOnEntry) X(Separator10) X(Edit_ComplementSelectedSequence) \
    X(Edit_RevertSelectedSequence) X(Edit_InvertSelectedSequence) X(Separator9)            \
    X(Edit_KeepOnlyExtendedIUPACCodes) X(Edit_KeepOnlyIUPACcodes) X(Edit_KeepOnlyGATC)     \
    X(Separator8) X(Edit_AllUpperCase) X(Edit_AllLowerCase) X(Separator7) X(Edit_SelectAll) \
    X(Separator6) X(EditClear) X(EditPaste) X(EditCopy) X(EditCut) X(Separator5)           \
    X(EditUndo) X(FileMenu) X(AppPreferences) X(File_Quit) X(Separator4)                   \
    X(File_OpenTemplateSequence) X(Separator2) X(File_SaveOligoListAs) X(File_SaveOligoList) \
    X(Separator1) X(File_Close) X(File_ImportOligoList) X(File_OpenOligoList)
