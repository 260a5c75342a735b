// Texts planted for the unwrapped-strings check's own test: it reports each literal on a line
// marked "unwrapped", and nothing else.

void plant(QLabel* label, QMenu* menu, QLineEdit* box, Platform& platform, bool hasText) {
    label->setText("Read clipboard");  // unwrapped
    label->setWindowTitle(QCoreApplication::translate("Menu", "Settings"));
    label->setToolTip(tr("Faster (↑)"));
    menu->addAction(QIcon::fromTheme("document-open"), tr("Read file…"));
    label->setText(QStringLiteral("%1 %").arg(42));
    label->setText(QString::number(42) + QStringLiteral(" · "));
    auto* title = new QLabel(QStringLiteral("Quillmark"));
    showNotice({"Select some text first", 2});  // unwrapped
    QMessageBox::warning(nullptr, tr("Software Update"),
                         "The update information could not be read.");  // unwrapped
    warning("a log line: not shown");
    platform.notifications.show({std::string(noticeTag), "Quillmark", message, {}, {}});
    box->setPlaceholderText(hasText ? tr("Type here") : "Nothing yet");  // unwrapped
    qCInfo(log, "setText(\"only in a string\")");
    // label->setText("only in a comment");
    label->setText(
        u8"A text "  // unwrapped
        "over two lines");
    const char* marked = QT_TRANSLATE_NOOP("Notice", "Marked for later");
    label->setText(QCoreApplication::translate("Notice", marked));
}

ShortcutAdvice SampleShortcuts::advice(std::string_view name) const {
    if (name.empty()) {
        return {};
    }
    return {"Bound for this session: " + line, {}};  // unwrapped
}

constexpr Notice plantedNotice{"A notice nobody translates", 2};  // unwrapped
constexpr Notice markedNotice{QT_TRANSLATE_NOOP("Notice", "A notice translated"), 2};
