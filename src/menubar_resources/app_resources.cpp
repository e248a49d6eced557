/*
 * Resolves numbered pictures and the read-me text through a replaceable ResourceStore, caching the
 * results in function-local statics. The store in force is the installed pointer, or else a
 * compiled-in fallback that reads Qt resource paths. Pictures go through a map keyed by number
 * that keeps only non-null results; the read-me goes through an optional that is filled once.
 * ReleaseAll empties both caches but setResourceStore does not, so a test that swaps stores after
 * accessors have run must call ReleaseAll to see its own data.
 */
#include "menubar_resources/app_resources.h"

#include <QFile>

#include <map>
#include <optional>

namespace Resources {

namespace {

// The pictures under ":/picture/<number>", other resources under
// ":/text/<type>/<number>" (resources.qrc gives them these aliases).
class CompiledInResources : public ResourceStore {
public:
    QPixmap picture(int number) override
    {
        // For example, number 170 becomes ":/picture/170". A path with no resource gives a null
        // pixmap.
        return QPixmap(QStringLiteral(":/picture/%1").arg(number));
    }

    QByteArray resource(const QString& type, int number) override
    {
        // For example, type "TEXT" and number 168 become ":/text/TEXT/168".
        QFile file(QStringLiteral(":/text/%1/%2").arg(type, QString::number(number)));
        // A failed open answers an empty array rather than an error, so the caller cannot tell a
        // missing resource from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// Not owned. setResourceStore only stores the pointer, so an installed store must outlive its
// installation.
ResourceStore* installed = nullptr;

// Only pictures that were found are kept, so a missing one is looked up again.
std::map<int, QPixmap>& pictureCache()
{
    // A function-local static, so it is built on first use.
    static std::map<int, QPixmap> cache;
    return cache;
}

// An empty optional means "not fetched yet", which differs from a fetched text that is empty.
std::optional<std::string>& readMeCache()
{
    static std::optional<std::string> text;
    return text;
}

QPixmap cachedPicture(int number)
{
    auto& cache = pictureCache();
    // A hit answers the stored pixmap without asking the store again.
    if (const auto it = cache.find(number); it != cache.end()) return it->second;
    QPixmap picture = resourceStore().picture(number);
    // Null pixmaps are not stored, so the next call asks the store for that number again.
    if (!picture.isNull()) cache.emplace(number, picture);
    return picture;
}

}  // namespace

ResourceStore& resourceStore()
{
    // Built on the first call even when another store is installed, and kept for the run.
    static CompiledInResources compiledIn;
    return installed ? *installed : compiledIn;
}

void setResourceStore(ResourceStore* store) { installed = store; }

void ReleaseAll()
{
    pictureCache().clear();
    readMeCache().reset();
}

}  // namespace Resources

std::string StrandwrightReadMe()
{
    auto& cache = Resources::readMeCache();
    if (!cache) {
        const QByteArray bytes = Resources::resourceStore().resource(QStringLiteral("TEXT"), 168);
        // Set even when the bytes are empty, so a failed read is not retried until ReleaseAll.
        cache = bytes.toStdString();
    }
    return *cache;
}

// Each accessor passes a fixed number that must match the alias the store answers for.
QPixmap Morvane() { return Resources::cachedPicture(169); }
QPixmap SplashMac() { return Resources::cachedPicture(170); }
QPixmap alanine3D() { return Resources::cachedPicture(176); }
QPixmap arginine3D() { return Resources::cachedPicture(177); }
QPixmap asparagine3D() { return Resources::cachedPicture(178); }
QPixmap aspartate3D() { return Resources::cachedPicture(179); }
QPixmap cysteine3D() { return Resources::cachedPicture(180); }
QPixmap glutamate3D() { return Resources::cachedPicture(181); }
QPixmap glutamine3D() { return Resources::cachedPicture(182); }
QPixmap glycine3D() { return Resources::cachedPicture(183); }
QPixmap histidine3D() { return Resources::cachedPicture(184); }
QPixmap isoleucine3D() { return Resources::cachedPicture(185); }
QPixmap leucine3D() { return Resources::cachedPicture(186); }
QPixmap lysine3D() { return Resources::cachedPicture(187); }
QPixmap methionine3D() { return Resources::cachedPicture(188); }
QPixmap phenylalanine3D() { return Resources::cachedPicture(189); }
QPixmap proline3D() { return Resources::cachedPicture(190); }
QPixmap serine3D() { return Resources::cachedPicture(191); }
QPixmap threonine3D() { return Resources::cachedPicture(192); }
QPixmap tryptophan3D() { return Resources::cachedPicture(193); }
QPixmap tyrosine3D() { return Resources::cachedPicture(194); }
QPixmap valine3D() { return Resources::cachedPicture(195); }
QPixmap Adenine() { return Resources::cachedPicture(196); }
QPixmap Cytosine() { return Resources::cachedPicture(197); }
QPixmap Guanine() { return Resources::cachedPicture(198); }
QPixmap Thymine() { return Resources::cachedPicture(200); }
QPixmap Uracil() { return Resources::cachedPicture(201); }
QPixmap Oligo256pict() { return Resources::cachedPicture(203); }
