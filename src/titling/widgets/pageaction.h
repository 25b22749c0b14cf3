#pragma once
// Page "Evénement": the trigger text and its opening and closing commands. Its controls come with the trigger-text
// work.

#include "ui/widgets/pagepanneau.h"

class PageAction : public PagePanneau {
    Q_OBJECT
public:
    explicit PageAction(QWidget* parent = nullptr);
};
