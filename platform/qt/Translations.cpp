/*
 * Loads the message catalogues and installs them in the running application, English first as the
 * base and at most one other language above it. The caller owns the returned translators, and
 * destroying one removes it from the application.
 */
#include "platform/qt/Translations.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QStringList>

namespace quillmark {

QString installedTranslationsFolder() {
    // Needs a running QCoreApplication, which supplies the program's folder.
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(QUILLMARK_TRANSLATIONS_FROM_BINDIR));
}

std::vector<std::unique_ptr<QTranslator>> installTranslations(const QString& folder,
                                                              const QStringList& languages) {
    std::vector<std::unique_ptr<QTranslator>> installed;
    const auto install = [&](const QString& name) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(name, folder) ||
            !QCoreApplication::installTranslator(translator.get())) {
            return false;
        }
        installed.push_back(std::move(translator));
        return true;
    };
    // The outcome is ignored: without this catalogue the user's language is still tried.
    install(QStringLiteral("quillmark_en"));
    // Later translators are asked first. "de-AT" tries quillmark_de_AT, then quillmark_de.
    for (const QString& language : languages) {
        // English ends the search because it is already installed. With fr, en, de and no French
        // catalogue, the loop stops at en and German is never tried.
        if (language.startsWith(QStringLiteral("en")) ||
            install(QStringLiteral("quillmark_") + QString(language).replace(u'-', u'_'))) {
            break;
        }
    }
    return installed;
}

std::vector<std::unique_ptr<QTranslator>> installUserTranslations() {
    return installTranslations(installedTranslationsFolder(), QLocale::system().uiLanguages());
}

}  // namespace quillmark
