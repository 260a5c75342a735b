#pragma once

// The user's language for every text of Quillmark: its catalogues, built from translations/ with
// Qt's tools and installed beside the programs.

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

namespace quillmark {

/// The folder of the catalogues of the running program's installation (which the build tree
/// mirrors).
QString installedTranslationsFolder();

/// Installs Quillmark's catalogues in `folder` into the running QCoreApplication: the English
/// one (its plural forms) and, above it, that of the first of `languages` that has one, unless
/// English comes first. The user's languages are `QLocale::system().uiLanguages()`: $LANGUAGE,
/// then $LC_ALL, $LC_MESSAGES or $LANG. Keep what it returns while texts are translated.
std::vector<std::unique_ptr<QTranslator>> installTranslations(const QString& folder,
                                                              const QStringList& languages);

}  // namespace quillmark
