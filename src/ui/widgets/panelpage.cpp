#include "ui/widgets/panelpage.h"

#include "ui/widgets/window_colour.h"

#include <QVBoxLayout>

PanelPage::PanelPage(QWidget* parent) : QWidget(parent), panel_(new QFrame) {
    panel_->setObjectName("Panel");
    panel_->setFrameShape(QFrame::NoFrame);
    paintWindowColour(panel_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel_);
}
