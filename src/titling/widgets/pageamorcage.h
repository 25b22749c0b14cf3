#pragma once
// Page "Commandes": free command lines sent on demand. Its controls come with the batch command work.

#include "ui/widgets/pagepanneau.h"

class PageAmorcage : public PagePanneau {
    Q_OBJECT
public:
    explicit PageAmorcage(QWidget* parent = nullptr);
};
