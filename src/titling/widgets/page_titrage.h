#pragma once
// Page "Titrage": the title source, prefix and options, the current title. Its controls come with the titling work.

#include "ui/widgets/page_panneau.h"

class PageTitrage : public PagePanneau {
    Q_OBJECT
public:
    explicit PageTitrage(QWidget* parent = nullptr);
};
