#pragma once

// The user's language for every text of Quillmark: its catalogues, built from translations/ with
// Qt's tools and installed beside the programs.

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <string>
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

/// `installTranslations` of the installed catalogues in the user's languages.
std::vector<std::unique_ptr<QTranslator>> installUserTranslations();

/// A translated text with `arguments` (UTF-8) in its %1, %2, …, as UTF-8:
/// `filled(QCoreApplication::translate("Hotkey", "%1 runs %2"), combination, command)`.
template <typename... Arguments>
std::string filled(const QString& translated, const Arguments&... arguments) {
    return translated.arg(QString::fromStdString(std::string(arguments))...).toStdString();
}

}  // namespace quillmark
