#pragma once

#include <QByteArray>
#include <QString>

// The information files of the download server and the URLs built from the versions they name.

enum EdUpdateKind { kEdFirmwareUpdate = 0, kEdSoftwareUpdate = 1, kEdDriverUpdate = 2 };

inline constexpr const char* kEdDownloadsPath = "/worldwide/downloads/";
inline constexpr const char* kEdUpdateInfoPath = "/worldwide/downloads/updateinfo/";
inline constexpr const char* kEdDriverPath = "/data/driver/";

//! "Qjx12015.txt", "QjxEditor.txt", "um_newos.txt" or "um_oldos.txt".
QString EdUpdateInfoFileName(int kind, bool newOS);

//! The version an information file names: UTF-16LE text after the mark FF FE whose first line
//! holds exactly one comma-separated field, which must be a safe version text. Empty otherwise.
QString EdParseUpdateInfo(const QByteArray& bytes);

//! The download URL of a version ("1.05" -> ".../Qjx1Upd105.mid"); empty for an unsafe version
//! or a missing server.
QString EdUpdateFileUrl(int kind, const QString& version, const QString& downloadServer, const QString& driverServer,
                        bool is64BitSystem);

//! The last path component of a URL when it is a plain file name (letters, digits, ".", "_",
//! "-", not starting with "."); empty otherwise.
QString EdUrlFileName(const QString& url);
