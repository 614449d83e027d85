#pragma once

// Item numbers of the setup window's lexicon Lexicon1 (resources/Form1.json):
// what each text is for.
enum TForm1Item : int {
    fiDescription = 0,
    fiNotAdministrator = 1,
    fiSetupErrorCaption = 2,
    fiNoInternet = 3,
    fiConnectionErrorCaption = 4,
    fiDownloading = 5,
    fiWithMessage = 6,
    fiDownloadFailed = 7,
    fiErrorCaption = 8,
    fiInstalling = 9,
    fiNetFrameworkFailed = 10,
    fiNativeClientFailed = 11,
    fiPrerequisiteMissing = 12,
    fiDatabaseAlreadyInstalled = 13,
    fiInstallingDatabase = 14,
    fiDatabaseFailed = 15,
    fiDatabaseMissing = 16,
    fiInstallationCompleted = 17,
    fiWindowsTooOld = 18,
    fiRequirementsNotMet = 19,
    fiComponentsInstalled = 20,
    fiDatabaseSetup = 21,
    fiProductName = 22,
};
