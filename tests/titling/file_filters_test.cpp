// The file dialogs' filters: "Tous les fichiers (*.*)" shows every file, names without a dot included, while
// the entries read as the program wrote them.

#include "titling/widgets/file_filters.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>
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

// The title file's dialog opens where the current title file is, even when that file is gone; a folder that
// is gone too, or no current file, leaves the dialog its own default.
TEST(FileFilters, TheDialogStartsInTheCurrentFilesFolderWhenThatFolderExists) {
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const struct {
        QByteArray file;
        QString folder;
    } rows[] = {
        {root + "/Ondaline.txt", dir.path()},
        {root + "/missing.txt", dir.path()},
        {root + "/gone/Ondaline.txt", {}},
        {{}, {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(dialogStartFolder(row.file), row.folder) << row.file.constData();
}

} // namespace
