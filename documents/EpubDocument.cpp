#include "documents/EpubDocument.hpp"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "documents/DocumentBuilder.hpp"
#include "documents/HtmlDocument.hpp"

namespace quillmark {
namespace {

/// An entry may be at most this many times larger than it is compressed.
constexpr std::uint64_t maxCompressionRatio = 100;

struct ZipClose {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileClose {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

DocumentError damaged() {
    return {std::string(damagedBookMessage)};
}
DocumentError tooLarge() {
    return {std::string(tooLargeMessage)};
}

/// Whether an entry claims more than the ratio allows over its compressed size.
bool isBomb(const zip_stat_t& stat) {
    return stat.size / maxCompressionRatio > stat.comp_size;
}

/// The book's entries, each read whole within the bounds.
class Container {
  public:
    explicit Container(std::string_view bytes) {
        zip_error_t error;
        zip_error_init(&error);
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source != nullptr) {
            archive_.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
            if (!archive_) {
                zip_source_free(source);
            }
        }
        zip_error_fini(&error);
    }

    bool isOpen() const { return archive_ != nullptr; }

    /// What the book says of its entry `name`: its sizes and index; nothing when there is
    /// none.
    std::optional<zip_stat_t> entryStat(const std::string& name) const {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(archive_.get(), name.c_str(), 0, &stat) != 0 ||
            (stat.valid & (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_INDEX)) !=
                (ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_INDEX)) {
            return std::nullopt;
        }
        return stat;
    }

    /// The entry `name`; nothing when there is none or it cannot be read; the too-large error
    /// past the bounds.
    std::variant<std::optional<std::string>, DocumentError> read(const std::string& name) {
        const std::optional<zip_stat_t> found = entryStat(name);
        if (!found) {
            return std::nullopt;
        }
        const zip_stat_t& stat = *found;
        if (isBomb(stat) || stat.size > maxDocumentBytes - readSoFar_) {
            return tooLarge();
        }
        const std::unique_ptr<zip_file_t, FileClose> file(
            zip_fopen_index(archive_.get(), stat.index, 0));
        if (!file) {
            return std::nullopt;
        }
        // Read no more than the entry claims, whatever its compressed data holds.
        std::string out(stat.size, '\0');
        std::size_t got = 0;
        while (got < out.size()) {
            const zip_int64_t n = zip_fread(file.get(), out.data() + got, out.size() - got);
            if (n <= 0) {
                return std::nullopt;
            }
            got += static_cast<std::size_t>(n);
        }
        char extra = 0;
        if (zip_fread(file.get(), &extra, 1) != 0) {
            return std::nullopt;  // more data than claimed, or a checksum that does not match
        }
        readSoFar_ += out.size();
        return out;
    }

  private:
    std::unique_ptr<zip_t, ZipClose> archive_;
    std::size_t readSoFar_ = 0;
};

std::unique_ptr<xmlDoc, DocFree> parseXml(const std::string& bytes) {
    // No network, no entity substitution, no external DTD: the book's XML is read as it is.
    return std::unique_ptr<xmlDoc, DocFree>(
        xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                      XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
}

std::string_view localName(const xmlNode* node) {
    return node->name ? reinterpret_cast<const char*>(node->name) : "";
}

std::string attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (value == nullptr) {
        return {};
    }
    std::string out(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return out;
}

/// Every element under `root` named `name` (any namespace), in document order.
std::vector<const xmlNode*> elementsNamed(const xmlNode* root, std::string_view name) {
    std::vector<const xmlNode*> found;
    std::vector<const xmlNode*> pending{root};
    while (!pending.empty()) {
        const xmlNode* node = pending.back();
        pending.pop_back();
        if (node->type == XML_ELEMENT_NODE && localName(node) == name) {
            found.push_back(node);
        }
        std::vector<const xmlNode*> children;
        for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
            children.push_back(child);
        }
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
    return found;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

/// The entry name of `href` (a relative URL, percent-encoded, maybe with a fragment) read
/// from the folder `base` ("" or ending in "/"); "." and ".." resolved.
std::string entryName(const std::string& base, std::string_view href) {
    href = href.substr(0, href.find('#'));
    std::string decoded;
    for (std::size_t i = 0; i < href.size(); ++i) {
        if (href[i] == '%' && i + 2 < href.size() && hexValue(href[i + 1]) >= 0 &&
            hexValue(href[i + 2]) >= 0) {
            decoded += static_cast<char>(hexValue(href[i + 1]) * 16 + hexValue(href[i + 2]));
            i += 2;
        } else {
            decoded += href[i];
        }
    }
    const std::string whole = decoded.starts_with('/') ? decoded.substr(1) : base + decoded;
    std::vector<std::string> parts;
    std::size_t begin = 0;
    while (begin <= whole.size()) {
        const std::size_t end = std::min(whole.find('/', begin), whole.size());
        const std::string part = whole.substr(begin, end - begin);
        if (part == "..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        begin = end + 1;
    }
    std::string out;
    for (const std::string& part : parts) {
        out += (out.empty() ? "" : "/") + part;
    }
    return out;
}

/// The entry names of the spine's items in reading order (linear ones only, as a reading
/// system shows them); nothing when an item is not in the manifest.
std::optional<std::vector<std::string>> spineOf(const xmlDoc& package, const std::string& base) {
    const xmlNode* root = xmlDocGetRootElement(&package);
    if (root == nullptr) {
        return std::nullopt;
    }
    std::map<std::string, std::string> hrefById;
    for (const xmlNode* item : elementsNamed(root, "item")) {
        hrefById[attribute(item, "id")] = attribute(item, "href");
    }
    std::vector<std::string> names;
    for (const xmlNode* ref : elementsNamed(root, "itemref")) {
        if (attribute(ref, "linear") == "no") {
            continue;
        }
        const auto href = hrefById.find(attribute(ref, "idref"));
        if (href == hrefById.end() || href->second.empty()) {
            return std::nullopt;
        }
        names.push_back(entryName(base, href->second));
    }
    return names;
}

}  // namespace

bool isZip(std::string_view bytes) {
    return bytes.starts_with(std::string_view("PK\x03\x04", 4));
}

Extraction epubDocument(std::string_view bytes, const ExtractionWatch& watch) {
    Container book(bytes);
    if (!book.isOpen()) {
        return damaged();
    }
    const auto readEntry =
        [&book](const std::string& name) -> std::variant<std::string, DocumentError> {
        auto entry = book.read(name);
        if (auto* error = std::get_if<DocumentError>(&entry)) {
            return *error;
        }
        auto& text = std::get<std::optional<std::string>>(entry);
        if (!text) {
            return damaged();
        }
        return *std::move(text);
    };

    auto container = readEntry("META-INF/container.xml");
    if (auto* error = std::get_if<DocumentError>(&container)) {
        return *error;
    }
    const auto containerXml = parseXml(std::get<std::string>(container));
    if (!containerXml || xmlDocGetRootElement(containerXml.get()) == nullptr) {
        return damaged();
    }
    const auto rootfiles = elementsNamed(xmlDocGetRootElement(containerXml.get()), "rootfile");
    if (rootfiles.empty()) {
        return damaged();
    }
    const std::string packagePath = entryName("", attribute(rootfiles.front(), "full-path"));
    auto packageEntry = readEntry(packagePath);
    if (auto* error = std::get_if<DocumentError>(&packageEntry)) {
        return *error;
    }
    const auto package = parseXml(std::get<std::string>(packageEntry));
    const std::size_t slash = packagePath.rfind('/');
    const std::string base = slash == std::string::npos ? "" : packagePath.substr(0, slash + 1);
    const auto spine = package ? spineOf(*package, base) : std::nullopt;
    if (!spine) {
        return damaged();
    }

    // Every item is looked up before any is read, so that a book missing one, or holding a
    // bomb, is refused before its opening is handed over; the sizes give the opening's share.
    std::vector<std::uint64_t> sizes;
    std::uint64_t total = 0;
    for (const std::string& name : *spine) {
        const std::optional<zip_stat_t> stat = book.entryStat(name);
        if (!stat) {
            return damaged();
        }
        if (isBomb(*stat) || stat->size > maxDocumentBytes - total) {
            return tooLarge();
        }
        sizes.push_back(stat->size);
        total += stat->size;
    }

    DocumentBuilder builder;
    bool hadScripts = false;
    const auto notice = [&hadScripts] {
        return hadScripts ? std::optional(std::string(scriptsNotice)) : std::nullopt;
    };
    bool openingGiven = false;
    std::uint64_t readBytes = 0;
    for (std::size_t i = 0; i < spine->size(); ++i) {
        if (watch.stopped && watch.stopped()) {
            return DocumentError{};
        }
        auto item = readEntry((*spine)[i]);
        if (auto* error = std::get_if<DocumentError>(&item)) {
            return *error;
        }
        builder.startPart();
        hadScripts = addHtml(std::get<std::string>(item), builder).hadScripts || hadScripts;
        if (builder.overLimit()) {
            return tooLarge();
        }
        readBytes += sizes[i];
        if (watch.opening && !openingGiven && builder.size() > openingBytes &&
            i + 1 < spine->size()) {
            openingGiven = true;
            Document opening = builder.opening(BlockKind::paragraph);
            opening.notice = notice();
            watch.opening(std::move(opening),
                          static_cast<double>(readBytes) / static_cast<double>(total));
        }
    }
    Extraction out = std::move(builder).finish();
    if (auto* document = std::get_if<Document>(&out)) {
        document->notice = notice();
    }
    return out;
}

}  // namespace quillmark
