#pragma once

#include "platform/db/Connection.h"

#include <QString>

// What tests change about the start-up; the program uses the defaults.
struct StartupOptions
{
    // Folder of the single-instance lock; empty: the user's runtime folder.
    QString lockFolder;
    int splashMilliseconds = 3000;
    // The master database on a server.
    QString masterName = QStringLiteral("master");
};

// The program body of the business program, from the single-instance check
// to the end; returns the exit code. After the splash it opens the window
// registered as "TFrmChooseAccount", which connects the account set and
// logs in (setting LoginOk); without one the program ends after the splash.
// After a login it opens "TFrmMain" and runs the message loop until the last
// window has closed.
int RunRuvavazudu(const QString &programFolder, const StartupOptions &options = {});

// The connection settings of the settings file read at start-up; embedded
// databases live in the folder "Data" beside the program.
platform::db::ServerSettings ServerSettingsFromIni(const QString &masterName = QStringLiteral("master"));

// Installs the embedded server: when the settings file names "(local)",
// makes the folder "Data" and an empty master database in it when missing.
// Returns the exit code.
int PrepareEmbeddedServer(const QString &programFolder);
