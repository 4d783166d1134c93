#pragma once

#include "EdAppFolders.h"

#include <QTemporaryDir>

// A documents folder of the test's own for as long as it lives: the curve files an editor
// makes while it synchronises land there, never in a folder other tests share.
class ScratchDocuments
{
public:
    ScratchDocuments() { EdSetDocumentsFolderOverride(m_folder.path()); }
    ~ScratchDocuments() { EdSetDocumentsFolderOverride({}); }
    ScratchDocuments(const ScratchDocuments&) = delete;
    ScratchDocuments& operator=(const ScratchDocuments&) = delete;

    QString Path() const { return m_folder.path(); }

private:
    QTemporaryDir m_folder;
};
