/*
 * Checks the shipped content files, without starting the game, for how many triangles a character
 * costs to draw. LoadAll parses the model files into a map under the names templates use, and
 * TemplateTriangles walks a template's tree of nodes and looks its meshes up there. The test adds
 * the shown triangles to the largest hidden look and compares the sum with the budget.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/services/Mesh.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr size_t kCharacterBudget = 1500;

fs::path Content() { return fs::path(SALON_SOURCE_DIR) / "content"; }

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Keys are built to match a template's m_Mesh, so Sofa.obj is stored as "Models/Sofa". A file that
// doesn't parse fails the test but doesn't stop the others from loading.
std::map<std::string, Engine::Mesh> LoadAll() {
    std::map<std::string, Engine::Mesh> out;
    for (const auto& entry : fs::directory_iterator(Content() / "resources" / "Models")) {
        if (entry.path().extension() != ".obj") continue;
        std::string error;
        auto mesh = Engine::Mesh::FromObj(ReadText(entry.path()), entry.path().filename().string(), error);
        EXPECT_TRUE(mesh) << error;
        if (mesh) out.emplace("Models/" + entry.path().stem().string(), std::move(*mesh));
    }
    return out;
}

// Triangles a template draws: everything shown from the start plus its largest part shown later
// (one hair style of several, say); tools in hand are props, not the character.
size_t TemplateTriangles(const json& node, const std::map<std::string, Engine::Mesh>& meshes, size_t& largestHidden,
                         bool hidden = false) {
    size_t own = 0;
    for (const json& c : node.value("components", json::array()))
        if (c.value("type", "") == "Visual" && c.value("m_Role", "") != "tool")
            if (auto it = meshes.find(c.value("m_Mesh", "")); it != meshes.end()) own += it->second.TriangleCount();
    size_t children = 0;
    for (const json& child : node.value("children", json::array())) {
        // A hidden child of a shown node competes for the largest look instead of adding to the
        // sum: 600 shown with hidden styles of 300 and 200 returns 600 and reports 300. Below a
        // node that is already hidden, further hidden parts add to that look, so a hidden style of
        // 300 with a hidden clip of 50 counts as 350.
        const bool startsHidden = !child.value("active", true);
        size_t innerHidden = 0;
        const size_t n = TemplateTriangles(child, meshes, innerHidden, hidden || startsHidden);
        if (startsHidden && !hidden) largestHidden = std::max(largestHidden, n);
        else children += n;
        largestHidden = std::max(largestHidden, innerHidden);
    }
    return own + children;
}

}  // namespace

// A character is drawn from many parts: together, with the largest of its hidden looks, they
// keep to one character's budget.
TEST(ShippedModels, EachCharacterWithItsLargestLookStaysWithinItsBudget) {
    const auto meshes = LoadAll();
    ASSERT_FALSE(meshes.empty());
    for (const char* character : {"Player", "Stylist_One", "Stylist_Two", "Cashier", "Customer_Female", "Customer_Male",
                                  "Customer_Dye"}) {
        const json j = json::parse(ReadText(Content() / "templates" / (std::string(character) + ".json")));
        size_t hidden = 0;
        const size_t shown = TemplateTriangles(j, meshes, hidden);
        // The lower bound catches a template whose mesh names find nothing in the map; it would
        // count almost no triangles and pass the budget unnoticed.
        EXPECT_GT(shown, 500u) << character;
        EXPECT_LE(shown + hidden, kCharacterBudget) << character << ": " << shown << " shown and up to " << hidden << " more";
    }
}
