// The one check every output runs on the place it writes to (print to PDF, the preview's
// exports, the Excel and Word files, DOSSPR.TXT, the tax files), so that a file that cannot be
// written is told as what it is and nothing half-written is left behind.
//
//     QString why;
//     if (!mirt::output::SaveWhole(path, bytes, &why))
//         ShowMessage(MsgKind::Error, mirt::output::FailureText(path, why));
#pragma once

#include <QByteArray>
#include <QString>

namespace mirt::output {

// Why nothing can be written at path, as the user reads it ("папката ... не съществува"),
// or empty when its folder exists and takes files.
QString WriteProblem(const QString &path);

// The reason for a failed write: the folder's problem when there is one, else fileError.
QString FailureReason(const QString &path, const QString &fileError);

// "Файлът <path> не може да бъде записан: <reason>."
QString FailureText(const QString &path, const QString &reason);

// Writes bytes whole through a temporary file renamed into place; false with the reason.
bool SaveWhole(const QString &path, const QByteArray &bytes, QString *reason = nullptr);

} // namespace mirt::output
