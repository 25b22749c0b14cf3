#pragma once
// The "Général" section of the settings file: the main window's geometry and selected pages, how they are
// restored at start and when the window's handlers write them.

#include "core/inifile.h"
#include "core/programstate.h"

#include <QList>
#include <QRect>
#include <QSize>

// Size limits of the window, as the window itself enforces them.
struct SizeLimits {
    QSize minimum;
    QSize maximum;
};

// Geometry to apply at start. Width and height are read (default: the current size), limited to the screen,
// then to the window's limits; left and top are read (default: the centre of the screen for that size), then
// moved as little as needed to keep the window on the screen (at 0 when it is larger than the screen).
QRect RestoreGeometry(const IniFile& file, QSize screenSize, QSize current, const SizeLimits& limits);

// The stored page of each page control ("Onglet", "Onglet RDS", default 0), led to a page with a visible tab.
int RestoreTab(const IniFile& file, const QList<bool>& tabVisible);
int RestoreRdsTab(const IniFile& file, const QList<bool>& tabVisible);

// The writers of the section with their conditions. Write failures raise EIniWrite unless stated.
class GeneralSettings {
public:
    // Nothing is written once file is sealed (an uninstall is under way).
    GeneralSettings(IniFile& file, const ProgramState& state) : file_(file), state_(state) {}

    // Window moved, resized, shown or hidden: WidthOf, Hauteur, Haut, Gauche, in that order. Nothing while the
    // start sequence runs.
    void WMWindowPosChanged(const QRect& geometry);
    // The user chose a page: Onglet, Onglet RDS.
    void ClasseurRDSChange(int tab, int rdsTab);
    // Every close attempt: the pages as above; a failure is ignored, the close goes on.
    void FormClose(int tab, int rdsTab) noexcept;

private:
    void WriteTabs(int tab, int rdsTab);

    IniFile& file_;
    const ProgramState& state_;
};
