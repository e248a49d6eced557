/*
 * Keeps a fixed table of oligo modification names, each paired with the text that describes it, in
 * the order the pop-ups list them, and answers two questions from it: every name as one text, and
 * the description for one name. Where several products share a text, their entries point at one
 * shared constant. Entries with nothing to show point at the kNoMessageBox marker instead, and two
 * entries point at an empty text. Both functions only read the table. The name list is built on
 * the first call and kept for the rest of the run, while each lookup scans the table and returns a
 * copy of the text it finds.
 */
#include "science/modifications.h"

#include "framework/core/text.h"

namespace Bio_Module {

namespace {

// Descriptions shared by several entries.
constexpr std::string_view kAlexaFluor =
    "The Alexa Fluor® dyes are a family of sulfonated fluorescent dyes that are brighter "
    "and more photostable than most conventional dyes of the same colour; the number in "
    "the name is the approximate absorbance maximum in nm. They are available only as NHS "
    "esters and must be attached to an amino-modified oligonucleotide.";
// Used by the three amino modifier entries (C12, C6 and C6 dT). The text names both spacer lengths
// and the internal dT, so it must go on covering all three if one of them is dropped or a new
// variant is added.
constexpr std::string_view kAminoModifier =
    "An amino modifier places a primary amino group on an oligonucleotide: on a spacer of "
    "6 or 12 carbon atoms at the 5’ or 3’ end, or on the base of an internal dT. The amino "
    "group is used to attach NHS esters of dyes, haptens and other labels after synthesis, "
    "or to couple the oligo to a surface. The longer C12 spacer is chosen when the attached "
    "group must be kept further away from the oligo.";
// Used by "Biotin", "Biotin dT" and "Biotin-TEG". The text explains the TEG spacer and the
// internal dT itself, because the three entries cannot carry separate descriptions while they
// share this one.
constexpr std::string_view kBiotin =
    "Biotin binds to streptavidin and avidin with very high affinity, so a biotinylated "
    "oligonucleotide can be captured on streptavidin-coated beads or plates or detected with "
    "labelled streptavidin. Biotin is attached at the 5’ or 3’ end, or internally on a dT. "
    "Biotin-TEG carries a 15-atom tetraethylene glycol spacer that reduces steric hindrance "
    "between the oligo and the streptavidin.";
// Used by exactly two entries, and the text says "these two fluoresce in the red". A third Bodipy
// entry pointing here would make that sentence wrong, so it would need a text of its own.
constexpr std::string_view kBodipy =
    "The Bodipy® dyes are bright, photostable fluorescent dyes whose fluorescence hardly "
    "depends on pH or on the polarity of the solvent; the numbers in the name are the "
    "absorbance and emission maxima in nm, so these two fluoresce in the red. They are "
    "available only as NHS esters and must be attached to an amino-modified "
    "oligonucleotide.";
// Used by "Cy3™", "Cy5.5™" and "Cy5™". The text lists the absorbance and emission maxima of each
// of the three, so the wavelengths shown for any one of them are edited here.
constexpr std::string_view kCyanine =
    "The cyanine dyes Cy3™ (absorbance maximum 550 nm, emission maximum 570 nm), Cy5™ "
    "(649 nm, 670 nm) and Cy5.5™ (675 nm, 694 nm) are bright fluorescent dyes commonly used "
    "to label probes for microarrays, fluorescence in situ hybridisation and real-time PCR. "
    "They are attached at the 5’ end as phosphoramidites during synthesis. Cy5™ and Cy5.5™ "
    "are degraded by ozone and should be protected from it.";
// Used by "isodC" and "isodG". The text describes the pair as a whole, which is why each member
// shows the same explanation.
constexpr std::string_view kIsoBases =
    "IsodC (iso-deoxyCytidine) and isodG (iso-deoxyGuanosine) form a base pair with each "
    "other but not with any of the natural bases. The pair extends the genetic alphabet: it "
    "is used to make primers and probes that bind only their own partners, for instance in "
    "multiplex assays, and some DNA polymerases copy it.";
// Used by the two Oregon Green® entries. The two maxima listed belong to the 488 and 514 variants,
// in that order.
constexpr std::string_view kOregonGreen =
    "The Oregon Green® dyes are fluorinated fluoresceins (absorbance maxima 496 and 511 nm, "
    "emission maxima 524 and 530 nm) that fade less in light than fluorescein and whose "
    "fluorescence stays strong at neutral pH. They are available only as NHS esters and "
    "must be attached to an amino-modified oligonucleotide.";
// Used by "Oyster 556® NHS Ester" and "Oyster 645® NHS Ester". The text names each dye by its
// number, so renaming an entry means editing this text to match.
constexpr std::string_view kOyster =
    "The Oyster® dyes are bright, photostable fluorescent dyes: Oyster 556 fluoresces in "
    "the orange and can take the place of Cy3™, Oyster 645 fluoresces in the red and can "
    "take the place of Cy5™. They are available only as NHS esters and must be attached to "
    "an amino-modified oligonucleotide.";
// Used by the Rhodamine Green™-X and Rhodamine Red™-X entries, and it gives the maxima of each.
constexpr std::string_view kRhodamine =
    "Rhodamine Green™-X (absorbance maximum 504 nm, emission maximum 532 nm) and Rhodamine "
    "Red™-X (570 nm, 590 nm) are photostable fluorescent dyes whose fluorescence hardly "
    "depends on pH; the -X stands for a seven-atom spacer between dye and oligo. They are "
    "available only as NHS esters and must be attached to an amino-modified "
    "oligonucleotide.";

// A table row made of two string_views into string literals with static storage. The table
// therefore owns nothing and can be constexpr, and every view stays valid for the whole run.
struct Modification {
    // The name is both the text of the pop-up row and the key that Explanation_Modification
    // compares against.
    std::string_view name;
    // This is one of three kinds of value: a real description, kNoMessageBox (for "none", "Dual
    // Biotin", "PC Biotin" and "PC Spacer"), or "" (for "Spacer 18" and "Spacer 9"). Callers tell
    // the kinds apart only by comparing the text.
    std::string_view explanation;
};

// In pop-up order.
constexpr Modification kModifications[] = {
    {"none", kNoMessageBox},
    {"2,6-Diaminopurine",
     "2,6-Diaminopurine (2-Amino-dA) is an adenine analogue that forms three hydrogen bonds "
     "with thymidine instead of two. Each substitution raises the melting temperature of a "
     "duplex by about 1 to 2 °C, so it can raise the Tm of short AT-rich primers and probes "
     "without making them longer."},
    {"2-Aminopurine",
     "2-Aminopurine is a fluorescent analogue of adenine that still pairs with thymidine. "
     "Its fluorescence (excitation about 305 nm, emission about 370 nm) is strongly quenched "
     "by base stacking, which makes it a sensitive probe of local DNA structure, of base "
     "flipping by enzymes and of duplex melting."},
    {"5-Bromo dU",
     "5-Bromo-deoxyUridine is a thymidine analogue that pairs with adenine. It is "
     "photo-reactive: irradiation with UV light of about 308 nm cross-links it to nearby "
     "proteins, so it is used to map protein-DNA contacts. In crystallography the heavy "
     "bromine atom helps to solve the phase problem."},
    {"5-Methyl dC",
     "5-Methyl-deoxyCytidine stabilises a duplex: each substitution for deoxyCytidine raises "
     "the melting temperature by up to 1.3 °C. It is used in oligos that mimic methylated "
     "CpG sites in studies of gene regulation, and in antisense oligos, where it lowers the "
     "immune response to CpG motifs."},
    {"5-Nitroindole",
     "5-Nitroindole is a universal base: it stacks in the duplex without forming hydrogen "
     "bonds and sits opposite each of the four natural bases with about the same small loss "
     "of stability. It is placed at degenerate positions of primers and probes and "
     "destabilises a duplex less than other universal bases such as 3-nitropyrrole."},
    {"6-FAM™",
     "6-FAM™ (6-carboxyfluorescein) is the most commonly used fluorescent dye for labelling "
     "oligonucleotides (absorbance maximum 495 nm, emission maximum 520 nm). It is attached "
     "at the 5’ end as a phosphoramidite during synthesis and is widely used as the reporter "
     "dye of real-time PCR probes and for sequencing and fragment analysis."},
    {"Acrydite™ 1.0",
     "Acrydite™ is a phosphoramidite that places an acrylic group at the 5’ end of an "
     "oligonucleotide. The acrylic group copolymerises with acrylamide, so the oligo can be "
     "built into a polyacrylamide gel, or it can be attached to surfaces that carry thiol "
     "groups. It is used to make capture gels and DNA microarrays."},
    {"Alexa Fluor® 488 NHS Ester", kAlexaFluor},
    {"Alexa Fluor® 532 NHS Ester", kAlexaFluor},
    {"Alexa Fluor® 546 NHS Ester", kAlexaFluor},
    {"Alexa Fluor® 594 NHS Ester", kAlexaFluor},
    {"Alexa Fluor® 647 NHS Ester", kAlexaFluor},
    {"Alexa Fluor® 660 NHS Ester", kAlexaFluor},
    {"Alexa Fluor® 750 NHS Ester", kAlexaFluor},
    {"Amino Modifier C12", kAminoModifier},
    {"Amino Modifier C6", kAminoModifier},
    {"Amino Modifier C6 dT", kAminoModifier},
    {"Biotin", kBiotin},
    {"Biotin dT", kBiotin},
    {"Biotin-TEG", kBiotin},
    {"Bodipy® 630/650-X NHS Ester", kBodipy},
    {"Bodipy® 650/665-X NHS Ester", kBodipy},
    {"C3 Spacer",
     "The C3 Spacer phosphoramidite inserts a chain of three carbon atoms. Inside an oligo "
     "it stands in for a base where the sequence is unknown or must be skipped; at the 3’ "
     "end it blocks extension by DNA polymerases and protects the oligo against "
     "3’-exonucleases."},
    {"Cy3™", kCyanine},
    {"Cy5.5™", kCyanine},
    {"Cy5™", kCyanine},
    {"deoxyInosine",
     "DeoxyInosine pairs with each of the four natural bases, most strongly with C, and is "
     "used at degenerate positions of primers and probes, for instance of those designed "
     "from a protein sequence. A duplex is less stable at an inosine than at a matched base "
     "pair, and some proofreading polymerases stall at inosine in the template."},
    {"deoxyUridine",
     "DeoxyUridine pairs with adenine like thymidine. Uracil-DNA glycosylase removes the "
     "uracil and leaves an abasic site, so oligos with deoxyUridine are used for cloning by "
     "uracil excision, against carry-over contamination in PCR and to break a strand at a "
     "chosen position. Proofreading polymerases of archaea stall at uracil in the template."},
    {"Digoxigenin NHS Ester",
     "Digoxigenin is a steroid hapten found only in foxglove plants, so antibodies against "
     "it find no natural target in other tissues. Oligonucleotides labelled with digoxigenin "
     "are detected with anti-digoxigenin antibodies coupled to an enzyme or a dye, for "
     "instance in in situ hybridisation and on Southern and northern blots. It is available "
     "only as an NHS ester and must be attached to an amino-modified oligonucleotide."},
    {"dSpacer",
     "The 1’,2’-Dideoxyribose modification is used to introduce a stable abasic site within "
     "an oligonucleotide. It is a ribose phosphoramidite without an attached base."},
    {"Dual Biotin", kNoMessageBox},
    {"Fluorescein dT",
     "Fluorescein dT is a thymidine that carries fluorescein (absorbance maximum 494 nm, "
     "emission maximum 522 nm) on its base. It can take the place of any thymidine of the "
     "sequence, so a fluorescein label can sit inside an oligonucleotide, for instance as "
     "the donor of a FRET pair."},
    {"HEX™",
     "HEX™ (hexachlorofluorescein) is a fluorescent dye with an absorbance maximum of 535 nm "
     "and an emission maximum of 556 nm. It is attached at the 5’ end as a phosphoramidite "
     "and is used as the reporter of real-time PCR probes and in multiplex fragment analysis "
     "together with 6-FAM™ and TET™."},
    {"I-Linker 1.2",
     "The I-Linker places a primary amino group at an internal position of an "
     "oligonucleotide, on a short linker that takes the place of a nucleoside. Labels "
     "available as NHS esters can then be attached to the amino group after synthesis, "
     "inside the sequence rather than at one of its ends."},
    {"Iowa Black FQ™",
     "Iowa Black FQ™ is a dark quencher: it absorbs light from about 420 to 620 nm "
     "(maximum 531 nm) without fluorescing itself. It quenches green and yellow dyes such as "
     "fluorescein, 6-FAM™, HEX™, TET™ and JOE and is used at the 3’ end of real-time PCR "
     "probes and molecular beacons."},
    {"Iowa Black RQ™",
     "Iowa Black RQ™ is a dark quencher for red dyes: it absorbs light from about 500 to "
     "700 nm (maximum 656 nm) without fluorescing itself. It quenches dyes such as Texas "
     "Red®, ROX™, Cy3™ and Cy5™ and is used at the 3’ end of real-time PCR probes and "
     "molecular beacons."},
    {"isodC", kIsoBases},
    {"isodG", kIsoBases},
    {"JOE NHS Ester",
     "JOE (a dichloro-dimethoxy-fluorescein) is a fluorescent dye with an absorbance maximum "
     "of 520 nm and an emission maximum of 548 nm, used in DNA sequencing, fragment analysis "
     "and real-time PCR. It is available only as an NHS ester and must be attached to an "
     "amino-modified oligonucleotide."},
    {"Oregon Green® 488-X NHS Ester", kOregonGreen},
    {"Oregon Green® 514 NHS Ester", kOregonGreen},
    {"Oyster 556® NHS Ester", kOyster},
    {"Oyster 645® NHS Ester", kOyster},
    {"PC Biotin", kNoMessageBox},
    {"PC Spacer", kNoMessageBox},
    {"Phosphorylation",
     "5’ Phosphorylation is needed if an oligo is used as a substrate for DNA ligase. 3’ "
     "Phosphorylation will inhibit degradation by some 3’-exonucleases and can be used to "
     "block extension by DNA polymerases."},
    {"Rhodamine Green™-X NHS Ester", kRhodamine},
    {"Rhodamine Red™-X NHS Ester", kRhodamine},
    {"ROX™ NHS Ester",
     "ROX™ (6-carboxy-X-rhodamine) is a fluorescent dye with an absorbance maximum of 575 nm "
     "and an emission maximum of 602 nm. It is used as a reporter in real-time PCR and as "
     "the passive reference dye of many real-time PCR instruments. It is available only as "
     "an NHS ester and must be attached to an amino-modified oligonucleotide."},
    {"Spacer 18", ""},
    {"Spacer 9", ""},
    {"TAMRA™ NHS Ester",
     "TAMRA™ (carboxytetramethylrhodamine) is a fluorescent dye with an absorbance maximum "
     "of 559 nm and an emission maximum of 583 nm. It is used as a reporter dye, and at the "
     "3’ end of real-time PCR probes as the quencher of 6-FAM™. It is available only as an "
     "NHS ester and must be attached to an amino-modified oligonucleotide."},
    {"TET™",
     "TET™ (tetrachlorofluorescein) is a fluorescent dye with an absorbance maximum of "
     "521 nm and an emission maximum of 536 nm. It is attached at the 5’ end as a "
     "phosphoramidite and is used as the reporter of real-time PCR probes and in fragment "
     "analysis together with 6-FAM™ and HEX™."},
    {"Texas Red®-X NHS Ester",
     "Texas Red®-X is a commonly used red wavelength fluorescent dye. It is available only "
     "as an NHS ester and must be attached to an amino-modified oligonucleotide."},
    {"Thiol Modifier C6 S-S",
     "The Thiol Modifier C6 S-S places a disulfide on a six-carbon spacer at the 5’ or 3’ "
     "end of an oligonucleotide. After reduction with DTT the free thiol group can be "
     "coupled to maleimides, to gold surfaces or to other thiols, for instance to attach "
     "enzymes or to make DNA-gold nanoparticles."},
    {"Uni-Link™ Amino Modifier",
     "The Uni-Link™ Amino Modifier places a primary amino group on a short linker at the "
     "5’ end or inside an oligonucleotide; several can be added in a row. Labels available "
     "as NHS esters are attached to the amino group after synthesis."},
};

}  // namespace

// Returns a reference, which callers may keep, because the string it names lives until the program
// ends.
const std::string& ModificationCatalogue()
{
    // A function-local static filled by a lambda that runs at once. The language runs this
    // initialisation exactly once, even when the first calls arrive on several threads, so later
    // calls only return the finished text.
    static const std::string catalogue = [] {
        std::string text;
        // Walks the table in its declared order, so a name's position in the result is its row in
        // the pop-up. Reordering kModifications therefore moves rows.
        for (const Modification& m : kModifications) {
            // A separator goes before every name except the first, so the text has no leading or
            // trailing line end: "none", line end, "2,6-Diaminopurine", line end, and so on. This
            // test works only because the first name, "none", is not empty; an empty first name
            // would leave the second name without a separator.
            if (!text.empty()) text += fw::EndOfLine();
            // Appended as the literal's bytes, so names with ® or ™ appear in their UTF-8
            // encoding.
            text += m.name;
        }
        return text;
    }();
    return catalogue;
}

// Searches the table linearly, in table order, for each call. The table is small and its order
// follows the pop-up rather than any sort key, so no other search is possible without a second
// index.
std::string Explanation_Modification(std::string_view name)
{
    // The first entry whose name fw::textEquals accepts wins. "none" is compared like any other
    // name, so asking for "none" gives kNoMessageBox, and the shared text is copied into a new
    // string.
    for (const Modification& m : kModifications)
        if (fw::textEquals(m.name, name)) return std::string(m.explanation);
    // A name that is not in the table gives "", the same result as "Spacer 18" or "Spacer 9". This
    // result alone cannot tell those apart from a name that is not catalogued.
    return {};
}

}  // namespace Bio_Module
