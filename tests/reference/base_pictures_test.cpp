// The structure drawings of the bases show each base as it stands in a nucleotide:
// the ring nitrogen that carries the sugar carries the hydrogen. Checked on the
// structures the drawing script draws, read from its table, not on the pixels.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A molecule read from the SMILES that the script writes: atoms of the organic
// subset (upper case, or lower case for aromatic), bracket atoms such as [nH],
// branches, ring closures and single, double and aromatic bonds.
struct Molecule {
    struct Atom {
        char element = 'C';    // upper case
        bool aromatic = false;
        int bracketHydrogens = -1;  // -1: implicit
    };
    std::vector<Atom> atoms;
    std::vector<std::map<int, int>> bonds;  // neighbour -> order (1 for aromatic)

    void bond(int a, int b, int order)
    {
        bonds[a][b] = order;
        bonds[b][a] = order;
    }
    bool isNitrogen(int a) const { return atoms[a].element == 'N'; }
    int hydrogens(int a) const
    {
        const Atom& atom = atoms[a];
        if (atom.bracketHydrogens >= 0) return atom.bracketHydrogens;
        // An aromatic nitrogen with a hydrogen is written [nH]; other aromatic atoms
        // give one bond to the ring's pi system.
        if (atom.aromatic && atom.element == 'N') return 0;
        int used = atom.aromatic ? 1 : 0;
        for (const auto& [other, order] : bonds[a]) used += order;
        const int valence = atom.element == 'C' ? 4 : atom.element == 'N' ? 3 : 2;
        return std::max(0, valence - used);
    }
};

std::optional<Molecule> readSmiles(const std::string& smiles)
{
    Molecule m;
    std::vector<int> branches;
    std::map<char, std::pair<int, int>> open;  // ring digit -> atom, bond order
    int previous = -1;
    int order = 1;
    auto addAtom = [&](Molecule::Atom atom) {
        m.atoms.push_back(atom);
        m.bonds.emplace_back();
        const int index = int(m.atoms.size()) - 1;
        if (previous >= 0) m.bond(previous, index, order);
        previous = index;
        order = 1;
    };
    for (size_t i = 0; i < smiles.size(); ++i) {
        const char c = smiles[i];
        if (c == '=') {
            order = 2;
        } else if (c == '(') {
            branches.push_back(previous);
        } else if (c == ')') {
            if (branches.empty()) return std::nullopt;
            previous = branches.back();
            branches.pop_back();
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            if (previous < 0) return std::nullopt;
            const auto it = open.find(c);
            if (it == open.end()) {
                open[c] = {previous, order};
            } else {
                m.bond(it->second.first, previous, std::max(it->second.second, order));
                open.erase(it);
            }
            order = 1;
        } else if (c == '[') {
            const size_t end = smiles.find(']', i);
            if (end == std::string::npos || end == i + 1) return std::nullopt;
            const std::string inside = smiles.substr(i + 1, end - i - 1);  // "nH", "C@@H"
            Molecule::Atom atom;
            atom.element = char(std::toupper(static_cast<unsigned char>(inside[0])));
            atom.aromatic = std::islower(static_cast<unsigned char>(inside[0]));
            atom.bracketHydrogens = 0;
            const size_t h = inside.find('H', 1);
            if (h != std::string::npos) {
                const bool counted = h + 1 < inside.size() && inside[h + 1] >= '0' &&
                                     inside[h + 1] <= '9';
                atom.bracketHydrogens = counted ? inside[h + 1] - '0' : 1;
            }
            addAtom(atom);
            i = end;
        } else if (std::string("CNOcno").find(c) != std::string::npos) {
            addAtom({char(std::toupper(c)), bool(std::islower(c)), -1});
        } else {
            return std::nullopt;  // more than the bases need
        }
    }
    if (!branches.empty() || !open.empty()) return std::nullopt;
    return m;
}

// The rings of at most six atoms, each once, its atoms in order round it (a purine
// gives its five- and six-membered rings, not the nine-atom rim around both).
std::vector<std::vector<int>> rings(const Molecule& m)
{
    std::vector<std::vector<int>> found;
    std::set<std::set<int>> seen;
    std::vector<int> path;
    // Walks on from path.back() through atoms numbered above the ring's first one.
    std::function<void()> extend = [&] {
        for (const auto& [b, order] : m.bonds[path.back()]) {
            if (b == path[0] && path.size() >= 3) {
                if (seen.insert(std::set<int>(path.begin(), path.end())).second)
                    found.push_back(path);
            } else if (b > path[0] && path.size() < 6 &&
                       std::find(path.begin(), path.end(), b) == path.end()) {
                path.push_back(b);
                extend();
                path.pop_back();
            }
        }
    };
    for (int start = 0; start < int(m.atoms.size()); ++start) {
        path = {start};
        extend();
    }
    return found;
}

bool inRing(const std::vector<int>& ring, int a)
{
    return std::find(ring.begin(), ring.end(), a) != ring.end();
}

// The ring's atoms in order from `start` through its neighbour `next`.
std::vector<int> walk(const Molecule& m, const std::vector<int>& ring, int start, int next)
{
    std::vector<int> order{start, next};
    while (order.size() < ring.size()) {
        const size_t before = order.size();
        for (const auto& [b, bondOrder] : m.bonds[order.back()]) {
            if (inRing(ring, b) && b != order[order.size() - 2]) {
                order.push_back(b);
                break;
            }
        }
        if (order.size() == before) break;
    }
    return order;
}

// The positions (purine or pyrimidine numbering) of the ring nitrogens that carry
// a hydrogen; empty when the structure is neither ring system.
std::set<int> ringNitrogensWithHydrogen(const Molecule& m)
{
    const auto found = rings(m);
    std::map<int, int> position;  // atom -> number
    auto ringNitrogenNextTo = [&](int a, const std::vector<int>& ring) {
        for (const auto& [b, order] : m.bonds[a])
            if (inRing(ring, b) && m.isNitrogen(b)) return b;
        return -1;
    };
    if (found.size() == 1 && found[0].size() == 6) {
        // Pyrimidine: N1 is the nitrogen next to C6, a ring carbon that bears
        // nothing but hydrogen (C2 and C4, the other neighbours, carry O or N).
        const auto& ring = found[0];
        for (int a : ring) {
            if (!m.isNitrogen(a)) continue;
            for (const auto& [b, order] : m.bonds[a]) {
                if (!inRing(ring, b)) continue;
                const bool bare =
                    std::all_of(m.bonds[b].begin(), m.bonds[b].end(),
                                [&](const auto& n) { return inRing(ring, n.first); });
                if (!bare) continue;
                const auto order6 = walk(m, ring, a, b);  // N1, C6, C5, C4, N3, C2
                const std::array<int, 6> numbers{1, 6, 5, 4, 3, 2};
                for (size_t k = 0; k < order6.size(); ++k) position[order6[k]] = numbers[k];
            }
        }
    } else if (found.size() == 2) {
        // Purine: C4 is the fusion atom next to a nitrogen of the six-membered ring
        // (N3), C5 the one next to C6; N9 is C4's neighbour in the five-membered ring.
        const auto& five = found[0].size() == 5 ? found[0] : found[1];
        const auto& six = found[0].size() == 6 ? found[0] : found[1];
        if (five.size() != 5 || six.size() != 6) return {};
        for (int a : five) {
            const int n3 = ringNitrogenNextTo(a, six);
            if (!inRing(six, a) || n3 < 0) continue;
            const auto order6 = walk(m, six, a, n3);
            const std::array<int, 6> numbers6{4, 3, 2, 1, 6, 5};
            for (size_t k = 0; k < order6.size(); ++k) position[order6[k]] = numbers6[k];
            int n9 = -1;
            for (const auto& [b, order] : m.bonds[a])
                if (inRing(five, b) && !inRing(six, b)) n9 = b;
            if (n9 < 0) return {};
            const auto order5 = walk(m, five, a, n9);  // C4, N9, C8, N7, C5
            const std::array<int, 5> numbers5{4, 9, 8, 7, 5};
            for (size_t k = 0; k < order5.size(); ++k) position[order5[k]] = numbers5[k];
        }
    }
    std::set<int> withHydrogen;
    for (const auto& [atom, number] : position)
        if (m.isNitrogen(atom) && m.hydrogens(atom) > 0) withHydrogen.insert(number);
    return withHydrogen;
}

// The script's table of bases: picture number -> (name, SMILES).
std::map<int, std::pair<std::string, std::string>> scriptBases()
{
    std::ifstream file(SW_PICTURE_SCRIPT);
    std::stringstream text;
    text << file.rdbuf();
    const std::string script = text.str();
    const size_t start = script.find("\nBASES = {");
    const size_t end = script.find("\n}", start);
    std::map<int, std::pair<std::string, std::string>> bases;
    if (start == std::string::npos || end == std::string::npos) return bases;
    const QString block = QString::fromStdString(script.substr(start, end - start));
    static const QRegularExpression row(R"re((\d+): \("([^"]+)", "([^"]+)"\))re");
    for (const QRegularExpressionMatch& match : row.globalMatch(block))
        bases[match.captured(1).toInt()] = {match.captured(2).toStdString(),
                                             match.captured(3).toStdString()};
    return bases;
}

TEST(BasePictures, EachBaseCarriesItsHydrogensWhereTheNucleotideHasThem)
{
    const struct {
        int picture;
        const char* name;
        std::set<int> nitrogensWithHydrogen;  // N9 and N1 carry the sugar
    } rows[] = {
        {196, "Adenine", {9}},
        {197, "Cytosine", {1}},
        {198, "Guanine", {1, 9}},
        {200, "Thymine", {1, 3}},
        {201, "Uracil", {1, 3}},
    };
    const auto bases = scriptBases();
    ASSERT_EQ(bases.size(), std::size(rows)) << "the script's table of bases: " SW_PICTURE_SCRIPT;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const auto it = bases.find(r.picture);
        ASSERT_NE(it, bases.end());
        EXPECT_EQ(it->second.first, r.name);
        const auto molecule = readSmiles(it->second.second);
        ASSERT_TRUE(molecule.has_value()) << it->second.second;
        EXPECT_EQ(ringNitrogensWithHydrogen(*molecule), r.nitrogensWithHydrogen)
            << it->second.second;
    }
}

}  // namespace
