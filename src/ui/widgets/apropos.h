#pragma once
// Page "A propos": how to start the program with Ondaline, and the maker's links. Its texts come with the about page
// work.

#include "ui/widgets/pagepanneau.h"

class APropos : public PagePanneau {
    Q_OBJECT
public:
    explicit APropos(QWidget* parent = nullptr);
};
