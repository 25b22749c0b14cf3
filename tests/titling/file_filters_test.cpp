// The file dialogs' filters: "Tous les fichiers (*.*)" shows every file, names without a dot included, while
// the entries read as the program wrote them.

#include "titling/widgets/file_filters.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <gtest/gtest.h>

namespace {

TEST(FileFilters, TheAllFilesEntrySelectsEveryNameAndShowsItsCaption) {
    EXPECT_EQ(EffectivePattern("*.*"), "*");
    EXPECT_EQ(EffectivePattern("*.ini"), "*.ini");

    QFileDialog dialog(nullptr, "test");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    SetFilters(dialog, {{"Fichiers ini", "*.ini"}, {"Tous les fichiers", "*.*"}});
    auto* types = dialog.findChild<QComboBox*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    ASSERT_EQ(types->count(), 2);
    EXPECT_EQ(types->itemText(0), "Fichiers ini (*.ini)");
    EXPECT_EQ(types->itemText(1), "Tous les fichiers (*.*)");

    auto* pattern = dialog.findChild<QFileSystemModel*>();
    ASSERT_NE(pattern, nullptr);
    EXPECT_EQ(pattern->nameFilters(), QStringList{"*.ini"});
    dialog.selectNameFilter(dialog.nameFilters().at(1));
    EXPECT_EQ(pattern->nameFilters(), QStringList{"*"});
}

} // namespace
