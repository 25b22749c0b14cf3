#include "ui/widgets/panelpage.h"

#include "ui/widgets/window_colour.h"

#include <QScrollArea>
#include <QVBoxLayout>

PanelPage::PanelPage(QWidget* parent) : QWidget(parent), panel_(new QFrame) {
    panel_->setObjectName("Panel");
    panel_->setFrameShape(QFrame::NoFrame);
    paintWindowColour(panel_);
    // A window made smaller than the panel's controls need (a small screen, a large scale) scrolls the
    // panel rather than squeezing or cutting its controls.
    auto* defilement = new QScrollArea;
    defilement->setObjectName("PanelScroll");
    defilement->setFrameShape(QFrame::NoFrame);
    defilement->setWidgetResizable(true);
    defilement->setWidget(panel_);
    paintWindowColour(defilement);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(defilement);
}
