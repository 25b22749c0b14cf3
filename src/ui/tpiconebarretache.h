#pragma once
// The tray icon component: one icon in the desktop's notification area and the application's taskbar
// button. It turns tray clicks into events, shows the application or pops its menu up on a click, hides the
// window instead of closing it while ReduireSiFin holds, flashes the taskbar button and animates the icon
// through the images of an image list. The desktop is reached through NotificationArea and
// ApplicationWindow (ui/notification_area.h); without them the component keeps its state and shows
// nothing. Window's thread only.

#include "core/apperror.h"
#include "ui/notification_area.h"

#include <QObject>
#include <QTimer>

// An order list holding anything but digits and commas.
class ExceptionNumsImageLIstAffiche : public AppError {
public:
    ExceptionNumsImageLIstAffiche();
};

class TPiconeBarreTache : public QObject {
    Q_OBJECT
public:
    // Tray messages as the notification area reports them.
    enum Message {
        MouseMove = 512,
        LeftButtonDown = 513,
        LeftButtonUp = 514,
        LeftDoubleClick = 515,
        RightButtonDown = 516,
        RightButtonUp = 517,
        MiddleButtonDown = 519,
        MiddleButtonUp = 520,
        BalloonShown = 1026,
        BalloonHidden = 1027,
        BalloonTimedOut = 1028,
        BalloonClicked = 1029,
    };
    enum TBalloonEventType { BE_SHOW, BE_HIDE, BE_TIMEOUT, BE_CLICK };

    explicit TPiconeBarreTache(QObject* parent = nullptr);
    ~TPiconeBarreTache() override;

    // The desktop; either may be null. Set before Load.
    void Bind(NotificationArea* zone, ApplicationWindow* window);
    // The owner has finished loading: the icon is added, then image NumIconeImageList is shown.
    void Load();

    // True: closing the main window hides it and the program keeps running. Cleared only to really quit
    // (the tray menu's quit command, the end of the user session).
    bool ReduireSiFin = true;
    bool CacherSiMinimize = false;
    bool OuvreSiClicGauche = true;
    bool OuvreSiDblClick = false;
    bool MenuSiClicDroit = true;
    bool MenuSiClicGauche = false;
    // The tooltip goes to the notification area as wide text; otherwise through Windows-1252.
    bool Unicode = false;
    // The tray menu is assigned: a menu click may open it.
    bool MenuPop = false;

    bool PetiteIconeVisible() const { return petiteIconeVisible_; }
    void SetPetiteIconeVisible(bool visible);
    bool GrandeIconeVisible() const { return grandeIconeVisible_; }
    void SetGrandeIconeVisible(bool visible);
    bool ApplicationCachee() const { return applicationCachee_; }
    void SetApplicationCachee(bool hidden);

    IconSource Icone() const { return icone_; }
    void SetIcone(const IconSource& icon);
    QString IconeFileName() const { return iconeFileName_; }
    void SetIconeFileName(const QString& file);

    const ImageListSource* ImageList() const { return imageList_; }
    void SetImageList(const ImageListSource* list) { imageList_ = list; }
    QByteArray OrdreImageListAffiche() const { return order_; }
    // Digits and commas only, else ExceptionNumsImageLIstAffiche and nothing changes. PositionOrdre is kept.
    void SetOrdreImageListAffiche(const QByteArray& order);
    int NombreOrdre() const { return nombreOrdre_; }
    int PositionOrdre() const { return positionOrdre_; }
    int ImageCourante() const { return imageCourante_; }
    int IntervalAnimation() const { return animation_.interval(); }
    void SetIntervalAnimation(int ms) { animation_.setInterval(ms); }
    bool Animation() const { return animation_.isActive(); }
    // Off: image NumIconeImageList is shown at once.
    void SetAnimation(bool active);
    int NumIconeImageList() const { return numIconeImageList_; }
    void SetNumIconeImageList(int number);

    QString Hint() const { return hint_; }
    // The tooltip takes the first 127 characters.
    void SetHint(const QString& hint);
    // The tooltip as the notification area receives it.
    QString Tip() const;

    bool GrandeIconBlink() const { return blink_.isActive(); }
    void SetGrandeIconBlink(bool active);
    int IntervalGrandeIconeBlink() const { return blink_.interval(); }
    void SetIntervalGrandeIconeBlink(int ms) { blink_.setInterval(ms); }

    // Registers the icon with the notification area when PetiteIconeVisible.
    void AjouterIcone();
    bool IconShown() const { return iconShown_; }
    void MontrerApplication();
    void CacherApplication();
    // Makes image n of the image list the icon; an image outside the list (or above 255) changes nothing else.
    void AfficherIconeImageList(int n);
    // One animation step (each tick of the animation timer).
    void AnimationSuivante();
    void ArreterClignotement();

    // The tray callback: one message of the notification area, at the cursor's position.
    void AreaCallback(int message);
    // The owner window is being closed. True when the component hid it instead: ReduireSiFin holds and the
    // desktop has a notification area to bring it back from. Otherwise the close goes on.
    bool OwnerClosing();
    // The application was activated or minimised.
    void ApplicationActivated();
    void ApplicationMinimized();
    // Checks whether the notification area's host came back (it started late or restarted) and adds the
    // icon again if so; a timer runs it while the icon should be shown.
    void WatchHost();

signals:
    void OnMouseDown(Qt::MouseButton button, QPoint position);
    void OnMouseUp(Qt::MouseButton button, QPoint position);
    void OnMouseMove(QPoint position);
    void OnDblClick();
    void OnBalloonEvent(TPiconeBarreTache::TBalloonEventType event);

private:
    void modify();

    NotificationArea* zone_ = nullptr;
    ApplicationWindow* window_ = nullptr;
    const ImageListSource* imageList_ = nullptr;
    bool loaded_ = false;
    bool iconShown_ = false;
    bool hostPresent_ = false;
    bool petiteIconeVisible_ = true;
    bool grandeIconeVisible_ = false;
    bool applicationCachee_ = false;
    IconSource icone_;
    QString iconeFileName_;
    QByteArray order_;
    int nombreOrdre_ = 0;
    int positionOrdre_ = 0;
    int imageCourante_ = 0;
    int numIconeImageList_ = 1;
    QString hint_;
    QTimer animation_;
    QTimer blink_;
    QTimer hostWatch_;
};
