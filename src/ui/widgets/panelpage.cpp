#include "ui/widgets/panelpage.h"

#include "ui/widgets/window_colour.h"

#include <QVBoxLayout>

PagePanneau::PagePanneau(QWidget* parent) : QWidget(parent), panneau_(new QFrame) {
    panneau_->setObjectName("Panel");
    panneau_->setFrameShape(QFrame::NoFrame);
    peindreCouleurFenetre(panneau_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panneau_);
}
