#pragma once
// Items of the application's menu bar found by name from anywhere, so that
// enabling code, check marks and the Sequences menu need hold no reference.
// Each call looks the item up again and answers the item the bar holds now, or
// nullptr when the bar has none of that name. CheckForUpdates and AppPreferences
// throw IllegalCastException when the item found is not of their special kind.
#include <QAction>

QAction* CheckForUpdates();  // an application-menu item
QAction* Adjust_ShowTips();
QAction* SequencesMenu();  // the whole Sequences menu
QAction* Edit_ReadBack();
QAction* Edit_SpeakOnEntry();
QAction* Edit_ComplementSelectedSequence();
QAction* Edit_RevertSelectedSequence();
QAction* Edit_InvertSelectedSequence();
QAction* Edit_KeepOnlyExtendedIUPACCodes();
QAction* Edit_KeepOnlyIUPACcodes();
QAction* Edit_KeepOnlyGATC();
QAction* Edit_AllUpperCase();
QAction* Edit_AllLowerCase();
QAction* Edit_SelectAll();
QAction* AppPreferences();  // the preferences item
