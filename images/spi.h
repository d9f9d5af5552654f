#pragma once

// Picture plug-ins: one object per loaded plug-in (a shared object with the
// ".spi" extension, see susieapi.h), and the manager TSPIs that searches for
// them, keeps them in order and registers the formats of the import plug-ins
// with the picture class.
//
// Everything a plug-in answers is checked before it is used, and no C++
// exception crosses a call into a plug-in or back out of its callback.

#include "images/susieapi.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct TGraphicClass;

// The errors of the plug-in host, with their message in the system's words.
class ESPIError : public std::runtime_error {
public:
    explicit ESPIError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString Message() const { return m_message; }

private:
    QString m_message;
};
// An export the plug-in lacks was called.
class ESPIInvalidAPI : public ESPIError {
    using ESPIError::ESPIError;
};
// A second manager was created.
class ESPIDupCreateSPIs : public ESPIError {
    using ESPIError::ESPIError;
};

// The classes of plug-ins, for asking a plug-in what it is.
enum class TSPIClass { Plain, Loader, In, Am, Xn };

// Texts the plug-in answers are read into 255-byte buffers; the pattern and
// description pairs end at the first empty text or after this many pairs.
inline constexpr int kSPIInfoBufferSize = 255;
inline constexpr int kSPIMaxFormatPairs = 64;

class TSPI {
public:
    virtual ~TSPI();
    TSPI(const TSPI&) = delete;
    TSPI& operator=(const TSPI&) = delete;

    // Loads the plug-in at path and answers an object of the class its API
    // version names: "00IN" import, "00AM" archive, "00XN", else the plain
    // class; none when it cannot be loaded or lacks an export its class needs.
    // *error (when given) gets the reason.
    static std::unique_ptr<TSPI> LoadSPI(const QString& path, QString* error = nullptr);

    virtual TSPIClass Class() const { return TSPIClass::Plain; }
    // Whether this plug-in is of the class c or of one derived from it.
    bool InheritsFrom(TSPIClass c) const;

    QString Path() const { return m_path; }
    QString FileName() const;      // the path without its folder
    QString APIVersion() const { return m_apiVersion; }
    QString PluginName() const { return m_name; }
    QStringList Extensions() const { return m_extensions; }    // information 2, 4, 6, ...
    QStringList Descriptions() const { return m_descriptions; } // information 3, 5, 7, ...

    bool HasExport(const char* name) const;

    // The exports, answering the plug-in's code; an export the plug-in lacks
    // raises ESPIInvalidAPI. A plug-in that throws answers SPI_OTHER_ERROR.
    QString GetPluginInfo(int infoNo) const;
    bool IsSupported(const QByteArray& fileName, const void* head) const;
    int GetPictureInfo(const char* buf, intptr_t len, uint32_t flag, SPI_PictureInfo* info) const;
    int GetPicture(const char* buf, intptr_t len, uint32_t flag, SPI_HLOCAL* info, SPI_HLOCAL* bits,
                   SPI_PROGRESS progress, intptr_t data) const;
    int GetPreview(const char* buf, intptr_t len, uint32_t flag, SPI_HLOCAL* info, SPI_HLOCAL* bits,
                   SPI_PROGRESS progress, intptr_t data) const;

protected:
    struct Module;
    TSPI(std::shared_ptr<Module> module);
    // The exports the class needs, checked when the object is created.
    virtual QStringList RequiredExports() const { return {QStringLiteral("GetPluginInfo")}; }

private:
    void readInformation();
    void* require(const char* name) const;

    std::shared_ptr<Module> m_module;
    QString m_path;
    QString m_apiVersion;
    QString m_name;
    QStringList m_extensions;
    QStringList m_descriptions;
};

class TLoaderSPI : public TSPI {
public:
    TSPIClass Class() const override { return TSPIClass::Loader; }

protected:
    using TSPI::TSPI;
    QStringList RequiredExports() const override;
};

class TInSPI : public TLoaderSPI {
public:
    TSPIClass Class() const override { return TSPIClass::In; }

protected:
    friend class TSPI;
    using TLoaderSPI::TLoaderSPI;
    QStringList RequiredExports() const override;
};

class TAmSPI : public TLoaderSPI {
public:
    TSPIClass Class() const override { return TSPIClass::Am; }

protected:
    friend class TSPI;
    using TLoaderSPI::TLoaderSPI;
    QStringList RequiredExports() const override;
};

class TXnSPI : public TSPI {
public:
    TSPIClass Class() const override { return TSPIClass::Xn; }

protected:
    friend class TSPI;
    using TSPI::TSPI;
};

// Where the manager looks for plug-ins. The picture viewer's own plug-in
// folder, the system folder and the Windows folder have no Linux meaning and
// are not searched.
enum TSPISearchOption : unsigned {
    spsSusieDir = 1u << 0,
    spsAppDir = 1u << 1,    // the program folder
    spsCurrentDir = 1u << 2,
    spsSystemDir = 1u << 3,
    spsWindowsDir = 1u << 4,
};
using TSPISearchOptions = unsigned;

class TSPIs : public QObject {
    Q_OBJECT
public:
    // Only one manager lives at a time: a second raises ESPIDupCreateSPIs.
    explicit TSPIs(QObject* owner = nullptr);
    ~TSPIs() override;

    // The manager of the process, none when there is none.
    static TSPIs* Instance();

    bool MacBinary = true;
    bool GraphicPreview = false;
    TInSPI* GraphicForcedLoader = nullptr;
    TSPISearchOptions SearchOptions = spsSusieDir | spsAppDir;

    // Whether a loaded plug-in is kept (it is freed when refused).
    std::function<void(TSPIs& sender, TSPI& plugin, bool& accept)> OnSearch;
    // Whether a found file is loaded.
    std::function<void(TSPIs& sender, const QString& fileName, bool& accept)> OnSearching;
    // The graphic class of a format (none: the format is not registered).
    std::function<void(TSPIs& sender, TInSPI& plugin, const QString& extension, const QString& description,
                       const TGraphicClass*& graphicClass)>
        OnPictureRegister;
    // A found file that could not be loaded as a plug-in, with the reason.
    std::function<void(TSPIs& sender, const QString& fileName, const QString& message)> OnLoadError;

    // Searches for plug-ins: a mask with a folder part searches that folder,
    // else the folders of SearchOptions. Answers how many were added.
    int Search(const QString& mask = QStringLiteral("*.spi"));

    void Add(std::unique_ptr<TSPI> plugin);
    void Insert(int index, std::unique_ptr<TSPI> plugin);
    // Index of the loaded plug-in with this path (paths compare as the file
    // system does, with regard to case), -1 when none.
    int IndexOfPath(const QString& path) const;
    void Clear();
    int Count() const { return int(m_plugins.size()); }
    TSPI* Items(int index) const;

    // Every plug-in of one of the classes: those whose extension list holds
    // the file's extension first, the others after them.
    QList<TSPI*> GetPlugins(const QList<TSPIClass>& classes, const QString& fileName) const;

    // The folders SearchOptions names, each with a trailing "/".
    QStringList SearchFolders() const;

private:
    void registerFormats(TInSPI& plugin);

    std::vector<std::unique_ptr<TSPI>> m_plugins;
};

// The graphic class registered for plug-in formats (TSPIBitmap's).
const TGraphicClass* DefaultSPIGraphicClass();
