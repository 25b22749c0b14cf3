// The file dialogs' filters: "Tous les fichiers (*.*)" shows every file, names without a dot included, while
// the entries read as the program wrote them.

#include "titling/widgets/file_filters.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <gtest/gtest.h>

namespace {

TEST(FiltresFichiers, TheAllFilesEntrySelectsEveryNameAndShowsItsCaption) {
    EXPECT_EQ(MotifEffectif("*.*"), "*");
    EXPECT_EQ(MotifEffectif("*.ini"), "*.ini");

    QFileDialog dialogue(nullptr, "test");
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    PoserFiltres(dialogue, {{"Fichiers ini", "*.ini"}, {"Tous les fichiers", "*.*"}});
    auto* types = dialogue.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), "Fichiers ini (*.ini)");
    EXPECT_EQ(types->itemText(1), "Tous les fichiers (*.*)");

    auto* modele = dialogue.findChild<QFileSystemModel*>();
    ASSERT_NE(modele, nullptr);
    EXPECT_EQ(modele->nameFilters(), QStringList{"*.ini"});
    dialogue.selectNameFilter(dialogue.nameFilters().at(1));
    EXPECT_EQ(modele->nameFilters(), QStringList{"*"});
}

} // namespace
