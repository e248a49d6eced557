#pragma once
// The pictures and the read-me text shipped inside the program, each found by its
// resource number. Every accessor fetches its resource on first use and keeps it
// for the run. A picture that is missing is asked for again at every call (it may
// turn up); the read-me text is fetched once, even when it came back empty.
#include <QByteArray>
#include <QPixmap>
#include <QString>

#include <string>

namespace Resources {

// Where the accessors find their resources. The program reads the Qt resources
// compiled in from resources/resources.qrc; a test installs its own store.
class ResourceStore {
public:
    virtual ~ResourceStore() = default;
    // The picture of this number, or a null pixmap when there is none.
    virtual QPixmap picture(int number) = 0;
    // The bytes of the resource of this type and number, empty when there is none.
    virtual QByteArray resource(const QString& type, int number) = 0;
};

// The store in force: the compiled-in resources unless a test installed another.
ResourceStore& resourceStore();
// nullptr puts the compiled-in resources back. The caches stay as they are.
void setResourceStore(ResourceStore* store);

// Forgets every cached picture and the read-me text. The program calls it when it
// ends, before the GUI goes away; tests call it to start afresh.
void ReleaseAll();

}  // namespace Resources

// One accessor per resource. A picture accessor answers a null pixmap while its
// picture is missing; the caller hands the answer to a control, which then shows
// nothing.
std::string StrandwrightReadMe();  // "TEXT" 168, the bytes as stored
QPixmap Morvane();                 // 169
QPixmap SplashMac();               // 170
QPixmap alanine3D();               // 176
QPixmap arginine3D();              // 177
QPixmap asparagine3D();            // 178
QPixmap aspartate3D();             // 179
QPixmap cysteine3D();              // 180
QPixmap glutamate3D();             // 181
QPixmap glutamine3D();             // 182
QPixmap glycine3D();               // 183
QPixmap histidine3D();             // 184
QPixmap isoleucine3D();            // 185
QPixmap leucine3D();               // 186
QPixmap lysine3D();                // 187
QPixmap methionine3D();            // 188
QPixmap phenylalanine3D();         // 189
QPixmap proline3D();               // 190
QPixmap serine3D();                // 191
QPixmap threonine3D();             // 192
QPixmap tryptophan3D();            // 193
QPixmap tyrosine3D();              // 194
QPixmap valine3D();                // 195
QPixmap Adenine();                 // 196
QPixmap Cytosine();                // 197
QPixmap Guanine();                 // 198
QPixmap Thymine();                 // 200
QPixmap Uracil();                  // 201
QPixmap Oligo256pict();            // 203
