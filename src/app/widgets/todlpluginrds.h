#pragma once
// The main window: the one window of the program. It owns every component, hosts the two levels of pages,
// runs the start sequence and saves its own geometry and selected pages. Closing it normally only hides it;
// the program ends through the tray menu's quit command or the end of the user session.

#include "app/deferredcommandsave.h"
#include "app/generalsettings.h"
#include "app/startsequence.h"
#include "app/stationstatus.h"
#include "core/inifile.h"
#include "core/programstate.h"
#include "serial/exchangejournal.h"
#include "serial/linksupervisor.h"
#include "serial/sendqueue.h"
#include "serial/streamnamesource.h"
#include "serial/tcomport.h"
#include "titling/encoderpage.h"
#include "titling/pageactionstate.h"
#include "titling/pageamorcagestate.h"
#include "titling/pageannoncestate.h"
#include "titling/pagetitragestate.h"
#include "ui/tpiconebarretache.h"
#include "ui/widgets/timagelist.h"

#include <QMessageBox>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include <functional>
#include <memory>

class AppError;
class DrawnTabWidget;
class PageTitrage;
class PageParametrage;
class PageParametrageState;
class PageAction;
class PageAmorcage;
class PageAnnonce;
class PageIntitule;
class ExchangeJournalPage;
class APropos;
class EncoderPageWidget;
class PIconeWindow;
class QAction;
class QMenu;
class SystemTrayArea;

class TODLPluginRDS : public QWidget, public StreamNameSource {
    Q_OBJECT
public:
    // firstArgument: the first command-line argument as given ("/n" registers the installation).
    explicit TODLPluginRDS(QByteArray firstArgument, QWidget* parent = nullptr);

    // The window's size as designed, widened where the tabs need it (FitTabs), and the smallest it takes.
    static constexpr QSize DesignWindowSize{488, 485};
    static constexpr QSize MinimumWindowSize{320, 240};
    ~TODLPluginRDS() override;

    // Creation: runs the start sequence, then shows the window whatever happened in it.
    void FormCreate();
    // The start sequence's steps in their order; later work fills the steps named after it.
    StartSequence StartSteps();
    void Start(StartSequence& sequence);
    // The settings step: geometry, pages and title source, then controls() under ChargementEnCours, which
    // is cleared however controls() ends.
    void RestoreSettings(const std::function<void()>& controls);

    // A request handed over by another start: "OK" or "UNINSTALL" (any case); other texts are ignored.
    void DefaultHandler(const QByteArray& text);
    // Where every error reaching the event loop ends: serial port errors on the port page, others in the
    // error box. Never waits: the start sequence and the flows go on while the box is shown.
    void ApplicationException(const AppError& error);
    // Shows message (Windows-1252) in the error box, which stays open without blocking anything (one box: a
    // new error replaces the text of one still shown), and writes it to the journal.
    void reportError(const QByteArray& message);
    // The error box while it is shown, else null.
    QMessageBox* errorBox() const { return errorBox_; }
    // The user session is ending (or the program was asked to end by a signal): really close.
    void WMQueryEndSession();
    // The tray menu's quit entry: after the confirmation, really close.
    void MenuItem1Click();
    // The tray's left click and its "Afficher / Masquer" entry: hides the window when it is on screen, else
    // shows it in front.
    void ToggleWindow();
    // Asks a yes/no question; a message box unless replaced (tests answer it themselves).
    std::function<bool(const QByteArray& question)> Confirm;
    // The notification area the tray icon uses (the desktop's own unless replaced, e.g. by a test).
    void ReplaceNotificationArea(NotificationArea* zone);

    // Page controls and pages (each page class holds its own controls).
    DrawnTabWidget* Classeur;
    QWidget* PageRDS;
    DrawnTabWidget* ClasseurRDS;
    PageTitrage* pageTitrage;
    PageParametrage* pageParametrage;
    PageAction* pageAction;
    PageAmorcage* pageAmorcage;
    PageAnnonce* pageAnnonce;
    PageIntitule* pageIntitule;
    ExchangeJournalPage* exchangeJournalPage;
    APropos* aPropos;
    EncoderPageWidget* encoderPage;

    // Components and the state of the run. The port outlives the queue that sends through it.
    TPiconeBarreTache PIcone;
    // Images of the tray menu and the tray icon: 0 the quit picture, 1 the plain icon, then the stream name.
    TImageList ImageListe;
    QMenu* PopupMenu2 = nullptr;
    QAction* MenuItem1 = nullptr;
    // The tray menu's "Afficher / Masquer" entry.
    QAction* showHideAction = nullptr;
    // Data folder, application title and flags; an uninstall seals the settings, the queue and the journal.
    ProgramState State;
    IniFile Settings;
    TComPort ComPort1;
    // The port page's send delay, response time-out and "Délai OFF", read by the queue at each use.
    SendSettings CurrentSendSettings;
    SendQueue FileEnvoi;
    // Reconnection, silence watch, link journal lines and the built-in simulated encoder.
    LinkSupervisor Supervisor;
    // The titling flow: title source, watcher NotificationODL, prefix, options, command template.
    PageTitrageState Titling;
    // The trigger-text event, the batch page, the priority announcement (watcher NotificationAnnonce) and the
    // deferred save of their lists and texts (HorlogeEnregistrement).
    PageActionState Event;
    PageAmorcageState Batch;
    PageAnnonceState Announcement;
    DeferredCommandSave Saving;
    // The encoder profile (page "Encodeur"): character set and line end of the queue, RadioText and RT+.
    EncoderPage Encoder;
    // Every exchange and link event, in the data folder's "journal.txt"; written out when the window goes.
    ExchangeJournal Journal;

    // The stream name box's text, saved by the port page with its settings.
    QByteArray StreamName() const override;
    // Re-arms the title watcher on the selected source and runs the title flow once.
    void ActualiserTitrage();
    // The port page's behaviour (settings, link status, answers); created with the pages.
    PageParametrageState* pageParametrageState = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreatePages();
    void FitTabs();
    void PreparePort();
    void PrepareTitling();
    void BindPortPage();
    void BindTitlingCommand();
    void PrepareCommandLists();
    void RestoreCommandLists();
    void BindJournal();
    void BindEncoderProfile();
    void Options_NomFluxChange();
    void PreparePIcone();
    void SelectPage(DrawnTabWidget* classeur, int index);

    void FormShow();
    void FormClose();
    void FormDestroy();
    void FinishUninstall(int exitStatus);
    void WMWindowPosChanged();
    void ClasseurRDSChange();

    // Start sequence steps (in todlpluginrds_start.cpp).
    void TitleStep();
    void FillAPropos();
    void InstallErrorHandler();
    void PrepareData();
    void ScanTitleSources();
    void ResetAnnouncementAndQueue();
    void FirstPages();
    void DrawTabs();
    bool startedBySession() const;
    void ApplySessionStart();
    void SessionStartClicked(bool enabled);
    void RegisterInstallation();
    void RestoreSettings();
    void RestoreGeometryAndPages();
    void RestoreTitleSource();
    void RestoreControlSettings();
    void RestoreStreamName();
    void RefreshLinkState();
    void ApplyPortState();
    void ActualiserAnnonce();
    void ApplyResponseWaitOff();
    // The status server when the settings give its address (in todlpluginrds_status.cpp).
    void StartStatusServer();

    // The pending deferred save of the command lists, written now (every close attempt).
    void FlushDeferredCommandSave();

    QByteArray firstArgument_;
    GeneralSettings general_;
    bool selectingByProgram_ = false;
    bool positionPending_ = false;
    std::unique_ptr<SystemTrayArea> systemTray_;
    // The notification area in use (the desktop's own or a test's).
    NotificationArea* zone_ = nullptr;
    std::unique_ptr<PIconeWindow> piconeWindow_;
    QPointer<QMessageBox> errorBox_;
    std::unique_ptr<StationStatus> status_;
};
