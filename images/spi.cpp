/*
 * Loads Susie plug-ins as shared objects and keeps them in an ordered list owned by the process's
 * single manager. A search collects paths, has LoadSPI open each accepted file and pick a class
 * from the API version the plug-in answers, then inserts the kept objects, which for import
 * plug-ins also registers their formats. Calls into a plug-in look up the export's address first,
 * so a missing export raises an exception on the host's side, and then run inside guarded. The
 * shared object is closed when the last plug-in object holding its Module goes.
 */
#include "images/spi.h"

#include "foundation/inifile.h"
#include "foundation/picture.h"
#include "platform/sys/sysenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cstring>

namespace {

// Set by the constructor and cleared by the destructor of the manager that set it.
TSPIs* g_instance = nullptr;

// The position of a name here is also its index in Module::exports, so LoadSPI, HasExport and
// require all depend on this one order.
const char* const kExportNames[] = {"GetPluginInfo", "ConfigurationDlg", "IsSupported",
                                    "GetPictureInfo", "GetPicture",       "GetPreview",
                                    "GetArchiveInfo", "GetFileInfo",      "GetFile"};
constexpr int kExportCount = int(sizeof kExportNames / sizeof kExportNames[0]);

// A name outside the table gives -1, which HasExport answers as false and require turns into
// ESPIInvalidAPI.
int exportIndex(const char* name)
{
    for (int i = 0; i < kExportCount; ++i)
        if (std::strcmp(kExportNames[i], name) == 0)
            return i;
    return -1;
}

QString invalidAPIMessage(const char* name, const QString& path)
{
    return QStringLiteral("%1は[%2]では使えないSusie Plugin APIです").arg(QString::fromLatin1(name), path);
}

// A call into a plug-in: whatever it throws stays here.
template <class F>
int guarded(F&& call)
{
    try {
        return call();
    } catch (...) {
        return SPI_OTHER_ERROR;
    }
}

// The extension of a single pattern: the text after its last ".".
QString patternExtension(const QString& pattern)
{
    // "*.tar.gz" gives "gz", the same part that QFileInfo::suffix gives for a file name, so
    // GetPlugins can compare the two. A pattern without a dot is taken whole.
    const int dot = pattern.lastIndexOf(u'.');
    return (dot >= 0 ? pattern.mid(dot + 1) : pattern).trimmed();
}

} // namespace

// ---------------------------------------------------------------------------
// The loaded shared object and its exports

struct TSPI::Module {
    void* handle = nullptr;
    QString path;
    // A null entry means that the plug-in lacks that export.
    void* exports[kExportCount] = {};

    ~Module()
    {
        if (handle)
            ::dlclose(handle);
    }
};

TSPI::TSPI(std::shared_ptr<Module> module) : m_module(std::move(module))
{
    m_path = m_module->path;
}

TSPI::~TSPI() = default;

std::unique_ptr<TSPI> TSPI::LoadSPI(const QString& path, QString* error)
{
    auto fail = [&](const QString& message) -> std::unique_ptr<TSPI> {
        if (error)
            *error = message;
        return nullptr;
    };
    // Shared, because the plain object used for asking the version and the object that replaces it
    // both hold the same handle. On a failed load the last reference goes on return and the
    // library is closed.
    auto module = std::make_shared<Module>();
    // The plug-in's own symbols stay its own, and every reference is bound
    // now, so that a plug-in missing a library fails here and not mid-picture.
    module->handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module->handle)
        return fail(QStringLiteral("%1:Susie Pluginがロードできませんでした").arg(path));
    module->path = path;
    for (int i = 0; i < kExportCount; ++i)
        module->exports[i] = ::dlsym(module->handle, kExportNames[i]);

    // The API version chooses the class.
    std::unique_ptr<TSPI> plugin(new TSPI(module));
    if (!plugin->HasExport("GetPluginInfo"))
        return fail(invalidAPIMessage("GetPluginInfo", path));
    const QString version = plugin->GetPluginInfo(0);
    if (version == QLatin1String("00IN"))
        plugin.reset(new TInSPI(module));
    else if (version == QLatin1String("00AM"))
        plugin.reset(new TAmSPI(module));
    else if (version == QLatin1String("00XN"))
        plugin.reset(new TXnSPI(module));
    // Checked here and not in the constructor, where a virtual call would not yet reach the
    // derived class's list.
    for (const QString& name : plugin->RequiredExports())
        if (!plugin->HasExport(name.toLatin1().constData()))
            return fail(invalidAPIMessage(name.toLatin1().constData(), path));
    // Runs last, so a plug-in refused for a missing export is not asked for its name or formats.
    plugin->readInformation();
    return plugin;
}

bool TSPI::InheritsFrom(TSPIClass c) const
{
    // In and Am both count as Loader, while Xn does not; asking for Plain is true of any plug-in.
    const TSPIClass mine = Class();
    if (c == TSPIClass::Plain || c == mine)
        return true;
    return c == TSPIClass::Loader && (mine == TSPIClass::In || mine == TSPIClass::Am);
}

QString TSPI::FileName() const
{
    return QFileInfo(m_path).fileName();
}

bool TSPI::HasExport(const char* name) const
{
    const int i = exportIndex(name);
    return i >= 0 && m_module->exports[i] != nullptr;
}

void* TSPI::require(const char* name) const
{
    const int i = exportIndex(name);
    void* address = i >= 0 ? m_module->exports[i] : nullptr;
    if (!address)
        throw ESPIInvalidAPI(invalidAPIMessage(name, m_path));
    return address;
}

void TSPI::readInformation()
{
    m_apiVersion = GetPluginInfo(0);
    m_name = GetPluginInfo(1);
    // Pair 0 reads information 2 and 3, pair 1 reads 4 and 5, and the last possible pair reads 128
    // and 129. The bound ends the loop for a plug-in that answers text to whatever number it is
    // asked. Both lists grow together, so an index into one is valid in the other; registerFormats
    // relies on that.
    for (int pair = 0; pair < kSPIMaxFormatPairs; ++pair) {
        const QString pattern = GetPluginInfo(2 + 2 * pair);
        const QString description = pattern.isEmpty() ? QString() : GetPluginInfo(3 + 2 * pair);
        if (pattern.isEmpty() || description.isEmpty())
            break;
        m_extensions << pattern;
        m_descriptions << description;
    }
}

QString TSPI::GetPluginInfo(int infoNo) const
{
    auto fn = reinterpret_cast<SPI_GetPluginInfo>(require("GetPluginInfo"));
    // One byte more than the plug-in is told, so that a text that fills the
    // buffer still ends; the answered length is believed only within it.
    char buffer[kSPIInfoBufferSize + 1] = {};
    const int answered = guarded([&] { return fn(infoNo, buffer, kSPIInfoBufferSize); });
    if (answered <= 0)
        return QString();
    buffer[kSPIInfoBufferSize] = '\0';
    // The shorter of the two lengths wins: an answer of 10 for the text "*.gif" yields 5
    // characters, and an answer of 300 yields at most 255.
    const std::size_t length = std::min<std::size_t>(std::size_t(answered), std::strlen(buffer));
    return DecodeSettingsText(QByteArray(buffer, qsizetype(length)));
}

bool TSPI::IsSupported(const QByteArray& fileName, const void* head) const
{
    auto fn = reinterpret_cast<SPI_IsSupported>(require("IsSupported"));
    return guarded([&] { return fn(fileName.constData(), head); }) != 0;
}

int TSPI::GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SPI_PictureInfo* info) const
{
    auto fn = reinterpret_cast<SPI_GetPictureInfo>(require("GetPictureInfo"));
    return guarded([&] { return fn(buf, len, flag, info); });
}

int TSPI::GetPicture(const char* buf, intptr_t len, uint32_t flag, SPI_HLOCAL* info, SPI_HLOCAL* bits,
                     SPI_PROGRESS progress, intptr_t data) const
{
    auto fn = reinterpret_cast<SPI_GetPicture>(require("GetPicture"));
    return guarded([&] { return fn(buf, len, flag, info, bits, progress, data); });
}

int TSPI::GetPreview(const char* buf, intptr_t len, uint32_t flag, SPI_HLOCAL* info, SPI_HLOCAL* bits,
                     SPI_PROGRESS progress, intptr_t data) const
{
    auto fn = reinterpret_cast<SPI_GetPreview>(require("GetPreview"));
    return guarded([&] { return fn(buf, len, flag, info, bits, progress, data); });
}

QStringList TLoaderSPI::RequiredExports() const
{
    return {QStringLiteral("GetPluginInfo"), QStringLiteral("IsSupported")};
}

QStringList TInSPI::RequiredExports() const
{
    // GetPreview is not among the required exports, so a caller has to ask HasExport before using
    // it.
    return TLoaderSPI::RequiredExports() << QStringLiteral("GetPictureInfo") << QStringLiteral("GetPicture");
}

QStringList TAmSPI::RequiredExports() const
{
    return TLoaderSPI::RequiredExports() << QStringLiteral("GetArchiveInfo") << QStringLiteral("GetFileInfo")
                                         << QStringLiteral("GetFile");
}

// ---------------------------------------------------------------------------
// The manager

TSPIs::TSPIs(QObject* owner) : QObject(owner)
{
    // Thrown before g_instance is touched. The destructor does not run for an object whose
    // constructor throws, so the first manager stays registered.
    if (g_instance)
        throw ESPIDupCreateSPIs(QStringLiteral("TSPIs は複数生成できません"));
    g_instance = this;
}

TSPIs::~TSPIs()
{
    // Frees the plug-in objects while the manager is still the registered instance.
    Clear();
    if (g_instance == this)
        g_instance = nullptr;
}

TSPIs* TSPIs::Instance()
{
    return g_instance;
}

QStringList TSPIs::SearchFolders() const
{
    QStringList folders;
    auto add = [&](QString folder) {
        if (folder.isEmpty())
            return;
        // Search joins folder and file name without a separator of its own, so the slash has to be
        // there.
        if (!folder.endsWith(u'/'))
            folder += u'/';
        folders << folder;
    };
    if (SearchOptions & spsAppDir)
        add(sys::ProgramFolder());
    if (SearchOptions & spsCurrentDir)
        add(QDir::currentPath());
    return folders;
}

int TSPIs::Search(const QString& mask)
{
    QStringList folders;
    QString pattern = mask;
    const int slash = mask.lastIndexOf(u'/');
    if (slash >= 0) {
        folders << mask.left(slash + 1);
        pattern = mask.mid(slash + 1);
    } else {
        folders = SearchFolders();
    }
    int added = 0;
    for (const QString& folder : folders) {
        // Regular files that are not hidden, collected before any is loaded.
        QStringList found;
        const QFileInfoList entries =
            QDir(folder).entryInfoList({pattern}, QDir::Files | QDir::Readable, QDir::Name);
        for (const QFileInfo& info : entries) {
            const QString path = folder + info.fileName();
            // A path already in the list is skipped, so repeating a search does not load a kept
            // plug-in twice.
            if (!info.isHidden() && IsRegularFile(path) && IndexOfPath(path) < 0)
                found << path;
        }
        for (const QString& path : found) {
            try {
                bool accept = true;
                // Asked before the file is opened, since loading a shared object already runs its
                // initialisers. OnSearch comes later, when the plug-in's formats can be looked at.
                if (OnSearching)
                    OnSearching(*this, path, accept);
                if (!accept)
                    continue;
                QString error;
                std::unique_ptr<TSPI> plugin = TSPI::LoadSPI(path, &error);
                if (!plugin) {
                    if (OnLoadError)
                        OnLoadError(*this, path, error);
                    continue;
                }
                if (OnSearch)
                    OnSearch(*this, *plugin, accept);
                // The refused plug-in is still owned by the local pointer, which frees it as this
                // pass of the loop ends.
                if (!accept)
                    continue;
                Add(std::move(plugin));
                ++added;
            } catch (const std::exception&) {
                // The plug-in is freed with its object; the search goes on.
            }
        }
    }
    return added;
}

void TSPIs::Add(std::unique_ptr<TSPI> plugin)
{
    Insert(Count(), std::move(plugin));
}

void TSPIs::Insert(int index, std::unique_ptr<TSPI> plugin)
{
    if (!plugin)
        return;
    // Taken before the move, which leaves plugin empty.
    TSPI* p = plugin.get();
    // Out-of-range positions are pulled in: with three plug-ins, -1 inserts at the front and 9 at
    // the end.
    index = std::clamp(index, 0, Count());
    m_plugins.insert(m_plugins.begin() + index, std::move(plugin));
    // The class check is what makes the cast below valid.
    if (p->Class() == TSPIClass::In)
        registerFormats(static_cast<TInSPI&>(*p));
}

void TSPIs::registerFormats(TInSPI& plugin)
{
    const QStringList patterns = plugin.Extensions();
    const QStringList descriptions = plugin.Descriptions();
    for (int i = 0; i < patterns.size(); ++i) {
        // "*.jpg;*.jpeg" becomes two registrations, "jpg" and "jpeg", which share one description.
        for (const QString& single : patterns[i].split(u';', Qt::SkipEmptyParts)) {
            // The extension is the text after the pattern's first ".".
            const QString trimmed = single.trimmed();
            // Unlike patternExtension this cuts at the first dot, so "*.tar.gz" is registered as
            // "tar.gz".
            const int dot = trimmed.indexOf(u'.');
            const QString extension = dot >= 0 ? trimmed.mid(dot + 1) : trimmed;
            // Fetched anew for each extension, so a class changed or set to null by
            // OnPictureRegister affects that extension alone.
            const TGraphicClass* graphicClass = DefaultSPIGraphicClass();
            if (OnPictureRegister)
                OnPictureRegister(*this, plugin, extension, descriptions[i], graphicClass);
            if (graphicClass && !extension.isEmpty())
                RegisterFileFormat(extension, descriptions[i], graphicClass);
        }
    }
}

int TSPIs::IndexOfPath(const QString& path) const
{
    for (int i = 0; i < Count(); ++i)
        if (m_plugins[std::size_t(i)]->Path() == path)
            return i;
    return -1;
}

void TSPIs::Clear()
{
    // Pointers handed out earlier by Items or GetPlugins are dangling after this.
    m_plugins.clear();
}

TSPI* TSPIs::Items(int index) const
{
    return index >= 0 && index < Count() ? m_plugins[std::size_t(index)].get() : nullptr;
}

QList<TSPI*> TSPIs::GetPlugins(const QList<TSPIClass>& classes, const QString& fileName) const
{
    // "photo.GIF" gives "GIF", compared without regard to case. A name without an extension
    // matches no pattern, so the plug-ins keep their list order.
    const QString ext = QFileInfo(fileName).suffix();
    QList<TSPI*> first, others;
    for (const auto& p : m_plugins) {
        bool ofClass = false;
        for (TSPIClass c : classes)
            ofClass = ofClass || p->InheritsFrom(c);
        if (!ofClass)
            continue;
        bool listed = false;
        for (const QString& patterns : p->Extensions())
            for (const QString& single : patterns.split(u';', Qt::SkipEmptyParts))
                listed = listed || (!ext.isEmpty() && patternExtension(single).compare(ext, Qt::CaseInsensitive) == 0);
        (listed ? first : others) << p.get();
    }
    // Plug-ins that do not list the extension are kept as later candidates, since a file's
    // extension need not tell its format. The pointers stay owned by the manager.
    return first + others;
}
