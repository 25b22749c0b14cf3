#pragma once
// Page "Annonce": the announcement file and its start and stop commands. Its controls come with the announcement work.

#include "ui/widgets/pagepanneau.h"

class PageAnnonce : public PagePanneau {
    Q_OBJECT
public:
    explicit PageAnnonce(QWidget* parent = nullptr);
};
