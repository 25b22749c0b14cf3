#include "app/generalsettings.h"

#include "core/settings_table.h"
#include "ui/tabs.h"

#include <algorithm>

namespace {

int limit(int value, int screenSize, int minimum, int maximum) {
    return std::clamp(std::min(value, screenSize), minimum, std::max(minimum, maximum));
}

// A position stored on another screen or at another scale would leave the title bar or the bottom out of
// reach: the window is kept on the screen, its top left corner first when it is larger than the screen.
int onScreen(int position, int size, int screenSize) {
    return std::max(0, std::min(position, screenSize - size));
}

} // namespace

QRect RestoreGeometry(const IniFile& file, QSize screenSize, QSize current, const SizeLimits& limits) {
    const int width = limit(settings::read(file, settings::WindowWidth, current.width()), screenSize.width(),
                            limits.minimum.width(), limits.maximum.width());
    const int height = limit(settings::read(file, settings::WindowHeight, current.height()), screenSize.height(),
                             limits.minimum.height(), limits.maximum.height());
    const int left = onScreen(settings::read(file, settings::WindowLeft, (screenSize.width() - width) / 2), width,
                              screenSize.width());
    const int top = onScreen(settings::read(file, settings::WindowTop, (screenSize.height() - height) / 2), height,
                             screenSize.height());
    return QRect(left, top, width, height);
}

int RestoreTab(const IniFile& file, const QList<bool>& tabVisible) {
    return PageVisibleSuivante(tabVisible, settings::read(file, settings::OuterPage));
}

int RestoreRdsTab(const IniFile& file, const QList<bool>& tabVisible) {
    return PageVisibleSuivante(tabVisible, settings::read(file, settings::InnerPage));
}

void GeneralSettings::WMWindowPosChanged(const QRect& geometry) {
    if (state_.DemarrageEnCours) return;
    settings::write(file_, {{settings::WindowWidth, geometry.width()},
                            {settings::WindowHeight, geometry.height()},
                            {settings::WindowTop, geometry.top()},
                            {settings::WindowLeft, geometry.left()}});
}

void GeneralSettings::ClasseurRDSChange(int tab, int rdsTab) {
    WriteTabs(tab, rdsTab);
}

void GeneralSettings::FormClose(int tab, int rdsTab) noexcept {
    try {
        ClasseurRDSChange(tab, rdsTab);
    } catch (...) {
        // Closing must not be held up by a settings file that cannot be written.
    }
}

void GeneralSettings::WriteTabs(int tab, int rdsTab) {
    settings::write(file_, {{settings::OuterPage, tab}, {settings::InnerPage, rdsTab}});
}
