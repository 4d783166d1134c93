#include "EdMemoryCommands.h"

#include "EdCurveFiles.h"
#include "EdDeviceLink.h"
#include "EdDocument.h"
#include "EdLinkRestoreHost.h"
#include "EdMemoryFile.h"
#include "EdMemoryRestore.h"
#include "EdMemorySection.h"
#include "EdMessageBox.h"

#include <QFileDialog>

namespace {
const QString kFilter = QStringLiteral("SysEx files (*.syx)");

CEdMemoryCommands::FileChooser& Chooser()
{
    static CEdMemoryCommands::FileChooser chooser = [](QWidget* parent, bool save, const QString& folder) {
        return save ? QFileDialog::getSaveFileName(parent, QString(), folder, kFilter)
                    : QFileDialog::getOpenFileName(parent, QString(), folder, kFilter);
    };
    return chooser;
}
} // namespace

CEdMemoryCommands::CEdMemoryCommands(CEdDeviceLink& link, CEdDocument& document, QWidget* window)
    : m_link(link), m_document(document), m_window(window)
{}

void CEdMemoryCommands::SetFileChooser(FileChooser chooser)
{
    Chooser() = std::move(chooser);
}

QString CEdMemoryCommands::Choose(bool save) const
{
    return Chooser()(m_window, save, EdGetBackupFolder());
}

bool CEdMemoryCommands::Ready() const
{
    // The memories are read from, or written into, the instrument: it must be there and read.
    return m_link.EnsureDeviceReady();
}

void CEdMemoryCommands::BackUpAll(int)
{
    if (!Ready())
        return;
    const QString path = Choose(true);
    if (path.isEmpty())
        return;
    std::vector<CEdMemorySection> sections;
    for (int m = 0; m < m_document.GetUserMemoryCount(); ++m)
        sections.push_back(EdMakeMemorySection(m, *m_document.GetUserMemoryAt(m)));
    if (const QString error = EdSaveMemoryFile(path, sections); !error.isEmpty())
        EdMessageBox(error);
}

void CEdMemoryCommands::SaveMemory(int memory)
{
    if (!Ready())
        return;
    const QString path = Choose(true);
    if (path.isEmpty())
        return;
    std::vector<CEdMemorySection> sections;
    sections.push_back(EdMakeMemorySection(memory, *m_document.GetUserMemoryAt(memory)));
    if (const QString error = EdSaveMemoryFile(path, sections); !error.isEmpty())
        EdMessageBox(error);
}

void CEdMemoryCommands::RestoreAll(int currentMemory)
{
    const QString path = Choose(false);
    if (path.isEmpty())
        return;
    // The whole file is checked before anything is sent.
    const CEdMemoryFile file = EdLoadMemoryFile(path);
    if (!file.IsValid()) {
        EdMessageBox(file.error);
        return;
    }
    if (!Ready())
        return;
    CEdLinkRestoreHost host(m_link, m_document);
    EdMessageBox(EdRestoreMemories(host, file.sections, currentMemory).message);
}

void CEdMemoryCommands::LoadIntoMemory(int memory, int currentMemory)
{
    const QString path = Choose(false);
    if (path.isEmpty())
        return;
    const CEdMemoryFile file = EdLoadMemoryFile(path);
    if (!file.IsValid()) {
        EdMessageBox(file.error);
        return;
    }
    if (file.sections.size() != 1) {
        EdMessageBox(
            QStringLiteral("This file holds %1 memories; choose a file of one memory.").arg(file.sections.size()));
        return;
    }
    if (!Ready())
        return;
    CEdLinkRestoreHost host(m_link, m_document);
    EdMessageBox(EdLoadMemoryInto(host, file.sections.front(), memory, currentMemory).message);
}

void CEdMemoryCommands::CopyMemory(int from, int to, int currentMemory)
{
    if (from == to || !Ready())
        return;
    CEdLinkRestoreHost host(m_link, m_document);
    EdMessageBox(EdCopyMemory(host, from, to, currentMemory).message);
}
