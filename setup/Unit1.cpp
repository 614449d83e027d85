#include "Unit1.h"

#include "Download.h"
#include "Form1Items.h"
#include "fce_import_so.h"
#include "platform/RunLog.h"
#include "platform/SetupLog.h"
#include <wordmill/controls/MessageBox.h>
#include <wordmill/engine/DesignedLexicon.h>
#include <wordmill/engine/ProgrammableLexicon.h>
#include <wordmill/text/DisplayText.h>
#include <wordmill/widgets/WidgetFormReader.h>
#include <wordmill/widgets/WordmillClient.h>
#include <wordmill/widgets/WordmillEngine.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

// The stored definitions live in a static library: their resources must be
// registered by hand.
static void InitFormResources()
{
    Q_INIT_RESOURCE(forms);
    Q_INIT_RESOURCE(languages);
}

namespace {

// Show command of a started installer: a normal window.
constexpr int ShowNormal = 1;

// Reads the window's definition and hands the components to the window's
// fields as soon as they all exist, before their loaded notifications and
// the window's OnCreate run.
class Form1Reader : public wordmill::TWidgetFormReader
{
public:
    Form1Reader(QObject *form, std::function<void()> bind)
        : TWidgetFormReader(form), m_bind(std::move(bind))
    {
    }

protected:
    void FinishDefinition(const QJsonObject &definition) override
    {
        TWidgetFormReader::FinishDefinition(definition);
        m_bind();
    }

private:
    std::function<void()> m_bind;
};

template <typename T> void Bind(QObject *form, T *&field, const QString &name)
{
    const QList<QObject *> components = wordmill::OwnedComponents(form);
    const auto it = std::find_if(components.begin(), components.end(),
                                 [&name](QObject *c) { return c->objectName() == name; });
    field = it == components.end() ? nullptr : qobject_cast<T *>(*it);
    if (!field)
        qFatal("Form1: the definition has no component %s of the expected class", qPrintable(name));
}

// QProgressBar counts in int; larger amounts are scaled down together so
// the bar still shows the right fraction.
std::pair<int, int> BarValues(quint32 progress, quint32 maximum)
{
    constexpr quint32 limit = quint32(std::numeric_limits<int>::max());
    int shift = 0;
    while ((std::max(progress, maximum) >> shift) > limit)
        ++shift;
    return {int(progress >> shift), int(maximum >> shift)};
}

bool NetFrameworkInstalled()
{
    return RegistryKeyExists(corvane::NetFramework4Key.toString());
}

bool NativeClientInstalled()
{
    return RegistryKeyExists(corvane::NativeClientKey.toString());
}

// Exit codes of an installer that succeeded: 3010 and 1641 ask for a restart
// (the latter has already started it).
constexpr quint32 ExitSuccess = 0;
constexpr quint32 ExitRestartRequired = 3010;
constexpr quint32 ExitRestartInitiated = 1641;

QString ExitCodeText(quint32 code)
{
    // Large codes are HRESULTs, which are known by their hex form.
    if (code <= 0xFFFF)
        return QString::number(code);
    return u"%1 (0x%2)"_s.arg(QString::number(code),
                              QString::number(code, 16).rightJustified(8, u'0'));
}

QString Quoted(const QString &path)
{
    return u'"' + path + u'"';
}

QString Joined(const QString &first, const QString &second)
{
    return second.isEmpty() ? first : first + u' ' + second;
}

// The options an installer's own interface takes in an unattended run.
struct InstallerUi
{
    const char16_t *passive;
    const char16_t *quiet;
};
constexpr InstallerUi NetFrameworkUi{u"/passive /norestart", u"/q /norestart"};
constexpr InstallerUi PackageUi{u"/passive /norestart", u"/qn /norestart"};

QString UiOptions(const InstallerUi &ui, TRunMode mode)
{
    switch (mode) {
    case rmPassive:
        return QString::fromUtf16(ui.passive);
    case rmQuiet:
        return QString::fromUtf16(ui.quiet);
    case rmInteractive:
        break;
    }
    return QString();
}

} // namespace

TForm1::TForm1(QWidget *parent) : wordmill::TForm(parent)
{
    InitFormResources();
    // A dialog-like main window: it can be minimised but not maximised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);

    // Read last, so the handlers the definition names are found on TForm1.
    Form1Reader reader(this, [this] { BindComponents(); });
    QString error;
    if (!reader.ReadResource(u":/forms/Form1.json"_s, &error))
        qFatal("Form1: %s", qPrintable(error));
}

TForm1::~TForm1() = default;

void TForm1::BindComponents()
{
    Bind(this, Label1, u"Label1"_s);
    Bind(this, Label2, u"Label2"_s);
    Bind(this, Label3, u"Label3"_s);
    Bind(this, Label4, u"Label4"_s);
    Bind(this, Memo1, u"Memo1"_s);
    Bind(this, pokracovatb, u"pokracovatb"_s);
    Bind(this, konecb, u"konecb"_s);
    Bind(this, Memo2, u"Memo2"_s);
    Bind(this, sb1, u"sb1"_s);
    Bind(this, pb1, u"pb1"_s);
    Bind(this, instalovat1b, u"instalovat1b"_s);
    Bind(this, instalovat2b, u"instalovat2b"_s);
    Bind(this, instalovat3b, u"instalovat3b"_s);
    Bind(this, zrusitb, u"zrusitb"_s);
    Bind(this, WordmillEngine1, u"WordmillEngine1"_s);
    Bind(this, Lexicon1, u"Lexicon1"_s);
}

QString TForm1::Item(int index)
{
    return Lexicon1->Item(index);
}

void TForm1::ShowError(const QString &text, const QString &caption)
{
    qCInfo(corvane::lcSetup, "Message box \"%ls\": %ls", qUtf16Printable(caption),
           qUtf16Printable(text));
    // Where to read more: the run's log, when there is one.
    const corvane::RunLog *log = corvane::RunLog::Current();
    const QString shown =
        log ? text + u"\n\n"_s + tr("Log file: %1").arg(QDir::toNativeSeparators(log->Path()))
            : text;
    wordmill::ShowMessage(this, shown, caption, QMessageBox::Critical);
}

void TForm1::FailStep(const QString &text, const QString &caption)
{
    m_outcome.StepFailed(text);
    ShowError(text, caption);
}

// What an error that no handler expects looks like: its message under the
// application's name.
void TForm1::ShowApplicationError(const QString &message)
{
    ShowError(message, QGuiApplication::applicationDisplayName());
}

void TForm1::FormCreate(QObject *Sender)
{
    // A translator working on a language file sees each save at once.
    if (qEnvironmentVariableIntValue("CORVANE_WATCH_LANGUAGES") == 1)
        WordmillEngine1->SetWatchLanguageFiles(true);
    SwitchToSystemLanguage(
        QString::fromLocal8Bit(GetSystemLocaleInfo(corvane::LocaleIso639LangName)));

    if (!IsAdministrator()) {
        m_outcome.RequirementsNotMet(Item(fiNotAdministrator));
        ShowError(Item(fiNotAdministrator), Item(fiSetupErrorCaption));
    }

    Memo1->setPlainText(wordmill::CapDisplayText(Item(fiDescription), Memo1->objectName()));

    // The application installed beside the setup program: step 3 is not offered.
    if (QFileInfo::exists(QCoreApplication::applicationDirPath() + u"/crv.exe"_s)) {
        Label4->setVisible(false);
        instalovat3b->setVisible(false);
    }
}

// Switches the window to the available language with this ISO 639 code; a
// code that names no available language leaves the language unchanged.
void TForm1::SwitchToSystemLanguage(const QString &code)
{
    WordmillEngine1->SetCurrentLanguage(code);
}

void TForm1::WordmillEngine1ChangeLanguage(QObject *Sender)
{
    Memo1->setPlainText(wordmill::CapDisplayText(Item(fiDescription), Memo1->objectName()));
    if (qEnvironmentVariableIntValue("CORVANE_MARK_CUT_OFF") == 1)
        MarkCutOffTexts();
}

void TForm1::MarkCutOffTexts()
{
    for (const QPointer<QWidget> &widget : std::as_const(m_markedCutOff))
        if (widget) {
            widget->setStyleSheet(QString());
            widget->setToolTip(QString());
        }
    m_markedCutOff.clear();
    auto *client = findChild<wordmill::TWordmillClient *>();
    if (!client)
        return;
    const QString hint =
        WordmillEngine1->FormLexicon()->GetItem(wordmill::FormLexiconItem::TranslationTooWide);
    for (const wordmill::TCutOffText &cut : client->CutOffTexts()) {
        auto *widget = qobject_cast<QWidget *>(cut.Component.data());
        if (!widget || m_markedCutOff.contains(widget))
            continue;
        widget->setStyleSheet(u"border: 2px solid #d00000;"_s);
        widget->setToolTip(u"%1 (%2 / %3 px)"_s.arg(hint).arg(cut.Given).arg(cut.Needed));
        m_markedCutOff.append(widget);
    }
}

void TForm1::konecbClick(QObject *Sender)
{
    close();
}

void TForm1::pokracovatbClick(QObject *Sender)
{
    // A running step serves the event queue; the check would move the step
    // buttons on under it.
    if (m_stepRunning)
        return;
    try {
        CheckRequirements();
    } catch (const corvane::Exception &e) {
        ShowApplicationError(e.Message());
    }
}

void TForm1::CheckRequirements()
{
    // With the database present only the application step is left.
    if (IsLocalDbInstalled()) {
        instalovat1b->setEnabled(false);
        instalovat2b->setEnabled(false);
        instalovat3b->setEnabled(true);
        return;
    }

    Memo2->clear();

    if (GetWindowsName() != u"Windows Vista"_s && GetWindowsName() != u"Windows 7"_s &&
        GetWindowsName() != u"Windows 8"_s) {
        m_outcome.RequirementsNotMet(Item(fiWindowsTooOld));
        ShowError(Item(fiWindowsTooOld), Item(fiSetupErrorCaption));
        Memo2->appendPlainText(u"System: "_s + GetWindowsName() + u" - "_s +
                               Item(fiRequirementsNotMet));
        return;
    }

    if (!NetFrameworkInstalled()) {
        Memo2->appendPlainText(u"Net Framework 4.0.2"_s);
        instalovat1b->setEnabled(true);
    }
    if (!NativeClientInstalled()) {
        Memo2->appendPlainText(IsWow64() ? u"SQL Native Client 11 64bit"_s
                                         : u"SQL Native Client 11 32bit"_s);
        instalovat1b->setEnabled(true);
    }
    if (NetFrameworkInstalled() && NativeClientInstalled()) {
        Memo2->appendPlainText(Item(fiComponentsInstalled));
        instalovat2b->setEnabled(true);
    }
}

void TForm1::zrusitbClick(QObject *Sender)
{
    zrusitb->setEnabled(false);
}

void TForm1::DownloadProgress(QObject *Sender, quint32 Progress, quint32 ProgressMax,
                              quint32 StatusCode, const QString &StatusText, bool &Cancel)
{
    const auto [value, maximum] = BarValues(Progress, ProgressMax);
    pb1->setMaximum(maximum);
    pb1->setValue(value);
    // A pause before another try says so after the step's own text, which
    // comes back with the next data.
    if (StatusCode == corvane::dsRetrying)
        sb1->showMessage(m_downloadingText + u" ("_s + StatusText + u')');
    else if (sb1->currentMessage() != m_downloadingText)
        sb1->showMessage(m_downloadingText);
    QCoreApplication::processEvents();
    if (!zrusitb->isEnabled()) {
        m_downloadCancelled = true;
        Cancel = true;
    }
}

QString TForm1::InstallerFailure(const QString &fileName, const corvane::RunResult &result)
{
    if (!result.started)
        return tr("The installer %1 could not be started.").arg(fileName);
    // Without a process to wait for there is no exit code; the checks after
    // the installer tell what it achieved.
    if (!result.exitCode)
        return QString();
    const quint32 code = *result.exitCode;
    if (code == ExitRestartRequired || code == ExitRestartInitiated)
        qCInfo(corvane::lcSetup, "The installer %ls asks for a restart (exit code %u)",
               qUtf16Printable(fileName), code);
    if (code == ExitSuccess || code == ExitRestartRequired || code == ExitRestartInitiated)
        return QString();
    return tr("The installer %1 ended with exit code %2.").arg(fileName, ExitCodeText(code));
}

corvane::RunResult TForm1::RunInstaller(const QString &fileName, const QString &parameters,
                                        const QString &folder)
{
    qCInfo(corvane::lcSetup, "Running %ls %ls in %ls", qUtf16Printable(fileName),
           qUtf16Printable(parameters), qUtf16Printable(folder));
    const corvane::RunResult result =
        corvane::CurrentPlatform().RunAndWait(fileName, parameters, QString(), ShowNormal, folder);
    if (!result.started)
        qCWarning(corvane::lcSetup, "%ls could not be started", qUtf16Printable(fileName));
    else if (result.exitCode)
        qCInfo(corvane::lcSetup, "%ls ended with exit code %ls", qUtf16Printable(fileName),
               qUtf16Printable(ExitCodeText(*result.exitCode)));
    else
        qCInfo(corvane::lcSetup, "%ls started without a process to wait for",
               qUtf16Printable(fileName));
    return result;
}

QString TForm1::PackageOptions(const QString &package) const
{
    // Windows Installer writes every detail of the package's run there.
    const QString name = QFileInfo(package).fileName();
    const corvane::RunLog *log = corvane::RunLog::Current();
    const QString packageLog = log ? log->CompanionPath(name) : package + u".log"_s;
    qCInfo(corvane::lcSetup, "Windows Installer logs %ls into %ls", qUtf16Printable(name),
           qUtf16Printable(packageLog));
    return Joined(u"/l*v "_s + Quoted(QDir::toNativeSeparators(packageLog)),
                  UiOptions(PackageUi, m_runMode));
}

bool TForm1::DownloadAndRun(const Installer &installer)
{
    std::unique_ptr<corvane::TDownload> download(new corvane::TDownload(this));
    QString package;
    QString folder;
    m_downloadCancelled = false;
    try {
        m_downloadingText = installer.downloadingText;
        sb1->showMessage(installer.downloadingText);
        const QString path = installer.path();
        const QStringList bases = corvane::CurrentPlatform().DownloadBases();
        download->SetUrls(m_mirrors.Urls(bases, path));
        download->SetPinPath(path);
        folder = GetTempFolder();
        package = folder + installer.fileName;
        download->SetFileName(package);
        zrusitb->setEnabled(true);
        download->SetOnProgress([this](QObject *sender, quint32 progress, quint32 progressMax,
                                       quint32 statusCode, const QString &statusText,
                                       bool &cancel) {
            DownloadProgress(sender, progress, progressMax, statusCode, statusText, cancel);
        });
        // Nothing is run that is not trusted: the download checks the file
        // before it takes the installer's name.
        const corvane::DownloadReport report = download->Execute();
        m_mirrors.Remember(bases, report.url);
        zrusitb->setEnabled(false);
        pb1->setValue(0);
        download.reset();
        sb1->clearMessage();
    } catch (const corvane::Exception &e) {
        if (m_downloadCancelled)
            m_outcome.Cancelled();
        else
            m_outcome.StepFailed(e.Message());
        ShowError(e.ClassName() + u' ' + Item(fiWithMessage) + u' ' + e.Message() + u' ' +
                      Item(fiDownloadFailed),
                  Item(fiErrorCaption));
        sb1->showMessage(e.Message());
        zrusitb->setEnabled(false);
        return false;
    }

    sb1->showMessage(installer.installingText);
    const corvane::RunResult result = installer.install(package, folder);
    const QString failure = InstallerFailure(installer.fileName, result);
    if (!failure.isEmpty()) {
        FailStep(failure, Item(fiSetupErrorCaption));
        sb1->showMessage(failure);
        return false;
    }
    if (result.exitCode &&
        (*result.exitCode == ExitRestartRequired || *result.exitCode == ExitRestartInitiated))
        m_outcome.RestartRequired();
    sb1->showMessage(installer.finishedText);
    return true;
}

void TForm1::instalovat1bClick(QObject *Sender)
{
    RunStep([this] { InstallPrerequisites(); });
}

void TForm1::instalovat2bClick(QObject *Sender)
{
    RunStep([this] { InstallDatabase(); });
}

void TForm1::instalovat3bClick(QObject *Sender)
{
    RunStep([this] { InstallApplication(); });
}

// A step serves the event queue while it downloads and waits for installers,
// so the user may press other buttons meanwhile. No other step starts inside
// it (its download would replace the file the running step is fetching). A
// close takes effect once the step is over: a download is not cut short, no
// installer is left half-watched, and no message of the step appears after
// the window is gone.
void TForm1::RunStep(const std::function<void()> &step)
{
    if (m_stepRunning)
        return;
    m_stepRunning = true;
    {
        // However the step ends, it no longer runs: an error that escapes it
        // must not leave the window refusing every later step and close.
        const auto stepOver = qScopeGuard([this] { m_stepRunning = false; });
        step();
    }
    if (m_closeRequested) {
        m_closeRequested = false;
        close();
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    if (m_stepRunning) {
        m_closeRequested = true;
        event->ignore();
        return;
    }
    m_closeRequested = false;
    wordmill::TForm::closeEvent(event);
}

void TForm1::InstallPrerequisites()
{
    if (!IsInternetConnected()) {
        FailStep(Item(fiNoInternet), Item(fiConnectionErrorCaption));
        return;
    }
    instalovat1b->setEnabled(false);

    const auto runPackage = [this](const QString &package, const QString &folder) {
        return RunInstaller(package, PackageOptions(package), folder);
    };

    if (!NetFrameworkInstalled()) {
        DownloadAndRun({
            Item(fiDownloading) + u" Net framework 4.0.3..."_s,
            [] { return u"/data/sqllocaldb/netframe/dotnetfx40_full_x86_x64.exe"_s; },
            u"dotnetfx40_full_x86_x64.exe"_s,
            Item(fiInstalling) + u" NET Framework 4.0.3..."_s,
            [this](const QString &package, const QString &folder) {
                return RunInstaller(package, UiOptions(NetFrameworkUi, m_runMode), folder);
            },
            QString(),
        });
    }
    // Asked only now: the .NET Framework installer may have brought it.
    if (!NativeClientInstalled()) {
        DownloadAndRun({
            Item(fiDownloading) + u" SQL native client..."_s,
            [] {
                return IsWow64() ? u"/data/sqllocaldb/nativeclient/64bit/sqlncli.msi"_s
                                 : u"/data/sqllocaldb/nativeclient/32bit/sqlncli.msi"_s;
            },
            u"sqlncli.msi"_s,
            Item(fiInstalling) + u" SQL native client..."_s,
            runPackage,
            QString(),
        });
    }

    pb1->setValue(0);
    sb1->clearMessage();

    if (NetFrameworkInstalled() && NativeClientInstalled()) {
        instalovat2b->setEnabled(true);
        return;
    }
    instalovat1b->setEnabled(true);
    if (!NetFrameworkInstalled())
        FailStep(Item(fiNetFrameworkFailed), Item(fiSetupErrorCaption));
    if (!NativeClientInstalled())
        FailStep(Item(fiNativeClientFailed), Item(fiSetupErrorCaption));
}

void TForm1::InstallDatabase()
{
    if (!NativeClientInstalled() || !NetFrameworkInstalled()) {
        FailStep(Item(fiPrerequisiteMissing), Item(fiSetupErrorCaption));
        instalovat2b->setEnabled(false);
        instalovat1b->setEnabled(true);
        return;
    }
    if (IsLocalDbInstalled()) {
        ShowError(Item(fiDatabaseAlreadyInstalled), Item(fiSetupErrorCaption));
        instalovat3b->setEnabled(true);
        return;
    }
    instalovat2b->setEnabled(false);

    DownloadAndRun({
        Item(fiDownloading) + u' ' + Item(fiDatabaseSetup) + u"..."_s,
        [] {
            return IsWow64() ? u"/data/sqllocaldb/64bit/sqllocaldb.msi"_s
                             : u"/data/sqllocaldb/32bit/sqllocaldb.msi"_s;
        },
        u"sqllocaldb.msi"_s,
        Item(fiInstallingDatabase),
        // Quoted, so a temp folder with spaces reaches msiexec as one path.
        [this](const QString &package, const QString &folder) {
            return RunInstaller(
                u"msiexec"_s, Joined(u"/i "_s + Quoted(package), PackageOptions(package)), folder);
        },
        QString(),
    });

    pb1->setValue(0);
    sb1->clearMessage();

    if (IsLocalDbInstalled()) {
        instalovat3b->setEnabled(true);
        instalovat2b->setEnabled(false);
    } else {
        FailStep(Item(fiDatabaseFailed), Item(fiSetupErrorCaption));
        instalovat3b->setEnabled(false);
        instalovat2b->setEnabled(true);
    }
}

void TForm1::InstallApplication()
{
    if (!IsLocalDbInstalled()) {
        FailStep(Item(fiDatabaseMissing), Item(fiSetupErrorCaption));
        instalovat3b->setEnabled(false);
        instalovat2b->setEnabled(true);
        return;
    }
    instalovat3b->setEnabled(false);

    const bool installed = DownloadAndRun({
        Item(fiDownloading) + u" program "_s + Item(fiProductName) + u"..."_s,
        [] { return u"/data/crv/crvsetup.exe"_s; },
        u"crvsetup.exe"_s,
        Item(fiInstalling) + u" program "_s + Item(fiProductName) + u"..."_s,
        [this](const QString &package, const QString &folder) {
            return RunInstaller(package, QString(), folder);
        },
        Item(fiInstallationCompleted),
    });
    if (installed)
        m_outcome.ApplicationInstalled();
}
