#pragma once
// Page "Flux RDS": the stream name. Its controls come with the stream-name work.

#include "ui/widgets/page_panneau.h"

class PageIntitule : public PagePanneau {
    Q_OBJECT
public:
    explicit PageIntitule(QWidget* parent = nullptr);
};
