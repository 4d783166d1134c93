/*
 * Ties the memory-file routines and the restore routines to one device link and document. Saving
 * turns the document's memories into sections and writes a file, reading checks a file, and each
 * restore, load or copy runs through a CEdLinkRestoreHost built for that single call.
 */
#include "EdMemoryBackup.h"

#include "EdDocument.h"
#include "EdLinkRestoreHost.h"

CEdMemoryBackup::CEdMemoryBackup(CEdDeviceLink& link, CEdDocument& document) : m_link(link), m_document(document) {}

QString CEdMemoryBackup::SaveAll(const QString& path) const
{
    std::vector<CEdMemorySection> sections;
    for (int m = 0; m < m_document.GetUserMemoryCount(); ++m)
        sections.push_back(EdMakeMemorySection(m, *m_document.GetUserMemoryAt(m)));
    return EdSaveMemoryFile(path, sections);
}

QString CEdMemoryBackup::SaveMemory(int memory, const QString& path) const
{
    CEdUserMemory* source = m_document.GetUserMemoryAt(memory);
    if (!source)
        return QStringLiteral("There is no memory %1.").arg(memory + 1);
    std::vector<CEdMemorySection> sections;
    sections.push_back(EdMakeMemorySection(memory, *source));
    return EdSaveMemoryFile(path, sections);
}

CEdMemoryFile CEdMemoryBackup::ReadForRestore(const QString& path)
{
    return EdLoadMemoryFile(path);
}

CEdMemoryFile CEdMemoryBackup::ReadForLoad(const QString& path)
{
    CEdMemoryFile file = EdLoadMemoryFile(path);
    // A valid file with three sections gets an error naming 3 and loses its sections, so LoadInto
    // sees a size other than one and refuses it.
    if (file.IsValid() && file.sections.size() != 1) {
        file.error =
            QStringLiteral("This file holds %1 memories; choose a file of one memory.").arg(file.sections.size());
        file.sections.clear();
    }
    return file;
}

CEdRestoreResult CEdMemoryBackup::RestoreAll(const CEdMemoryFile& file, int currentMemory)
{
    // The host lives only for this call and holds references to the link and the document.
    CEdLinkRestoreHost host(m_link, m_document);
    return EdRestoreMemories(host, file.sections, currentMemory);
}

CEdRestoreResult CEdMemoryBackup::LoadInto(const CEdMemoryFile& file, int memory, int currentMemory)
{
    if (file.sections.size() != 1) {
        // Only a file ReadForLoad accepted comes here; anything else sends nothing.
        CEdRestoreResult refused;
        refused.status = CEdRestoreResult::Status::Refused;
        // An invalid file passes its own error on; a valid one of the wrong size gets a generic
        // prompt.
        refused.message = file.IsValid() ? QStringLiteral("Choose a file of one memory.") : file.error;
        return refused;
    }
    CEdLinkRestoreHost host(m_link, m_document);
    return EdLoadMemoryInto(host, file.sections.front(), memory, currentMemory);
}

CEdRestoreResult CEdMemoryBackup::Copy(int from, int to, int currentMemory)
{
    CEdLinkRestoreHost host(m_link, m_document);
    return EdCopyMemory(host, from, to, currentMemory);
}
