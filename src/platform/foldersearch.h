#pragma once
// Lists the entries of one folder, in the order the file system returns them ("." and ".." left out).
// The folder scanner walks trees with it. A folder that does not exist or cannot be read lists nothing.

#include <QByteArray>
#include <QtGlobal>

#include <memory>

namespace platform {

struct FolderEntry {
    QByteArray name;
    bool isFolder = false; // a folder, or a symbolic link to one
    bool isLink = false;   // a symbolic link (followed for the other fields when it leads somewhere)
    qint64 size = 0;
    qint64 lastWrite = 0; // nanoseconds since 1970
};

class FolderSearch {
public:
    explicit FolderSearch(const QByteArray& folder);
    ~FolderSearch();
    FolderSearch(const FolderSearch&) = delete;
    FolderSearch& operator=(const FolderSearch&) = delete;

    // Fills entry with the next entry; false at the end of the folder.
    bool next(FolderEntry& entry);

private:
    struct Handle;
    std::unique_ptr<Handle> handle_;
};

} // namespace platform
