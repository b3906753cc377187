#include "tool/pdf/label_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/cp437.h"

namespace tallybox::tool {

namespace {

// Between a label's edge and its text: more at the sides, where a printer's
// feed wanders most.
constexpr double kInnerX = 7.2;  // 0.1 inch
constexpr double kInnerY = 4.5;  // 1/16 inch
constexpr double kLargestFontSize = 12;
constexpr double kSmallestFontSize = 6;
constexpr double kSizeStep = 0.5;
constexpr double kBorderWidth = 0.4;

template <class T, void (*Free)(T*)>
struct Freed {
    void operator()(T* p) const { Free(p); }
};
template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, Freed<T, Free>>;

template <class T>
void unref_object(T* object) {
    g_object_unref(object);
}

// The box the text takes around the layout's origin: its logical extent
// and its ink together, so that no stroke of a glyph passes the margin.
struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

cairo_status_t append_bytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Lines 1 to count of the label in UTF-8, one text line each.
std::string label_text(const Label& lines, std::size_t count) {
    std::string text;
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) text += '\n';
        text += cp437::to_utf8(lines[k]);
    }
    return text;
}

// Trailing empty lines take no room on a label: they would only push the
// text up or make it smaller.
std::size_t lines_shown(const Label& lines) {
    std::size_t count = lines.size();
    while (count > 0 && lines[count - 1].empty()) --count;
    return count;
}

class Typesetter {
public:
    // A font map of its own, given back whole when done, where the shared
    // one would keep its fonts until the program ends.
    explicit Typesetter(cairo_t* cr)
        : fonts_(pango_cairo_font_map_new()),
          context_(pango_font_map_create_context(fonts_.get())),
          layout_((pango_cairo_update_context(cr, context_.get()), pango_layout_new(context_.get()))),
          font_(pango_font_description_new()) {
        // Metrics as designed, not bent to a screen's pixels: the widths
        // then grow with the size alone, the same on paper as here.
        Owned<cairo_font_options_t, cairo_font_options_destroy> options(cairo_font_options_create());
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context_.get(), options.get());
        pango_layout_context_changed(layout_.get());
        pango_font_description_set_family(font_.get(), kLabelFont);
    }

    void set_size(double points) {
        pango_font_description_set_absolute_size(font_.get(), points * PANGO_SCALE);
        pango_layout_set_font_description(layout_.get(), font_.get());
    }

    Box measure(const std::string& text) {
        pango_layout_set_text(layout_.get(), text.data(), static_cast<int>(text.size()));
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout_.get(), &ink, &logical);
        int left = logical.x, top = logical.y;
        int right = logical.x + logical.width, bottom = logical.y + logical.height;
        if (ink.width > 0 && ink.height > 0) {
            left = std::min(left, ink.x);
            top = std::min(top, ink.y);
            right = std::max(right, ink.x + ink.width);
            bottom = std::max(bottom, ink.y + ink.height);
        }
        const double unit = PANGO_SCALE;
        return {left / unit, top / unit, (right - left) / unit, (bottom - top) / unit};
    }

    // The text measured last, with the box's corner at x, y.
    void show(cairo_t* cr, const Box& box, double x, double y) {
        cairo_move_to(cr, x - box.x, y - box.y);
        pango_cairo_show_layout(cr, layout_.get());
    }

    // Where no font at all is installed, pango finds none to load (its
    // generic family names stand for nothing) and would set empty boxes.
    bool has_font() { return loaded_font() != nullptr; }

    std::string family() {
        Owned<PangoFont, unref_object<PangoFont>> font = loaded_font();
        if (!font) return "";
        Owned<PangoFontDescription, pango_font_description_free> described(pango_font_describe(font.get()));
        const char* family = pango_font_description_get_family(described.get());
        return family ? family : "";
    }

private:
    Owned<PangoFontMap, unref_object<PangoFontMap>> fonts_;
    Owned<PangoContext, unref_object<PangoContext>> context_;
    Owned<PangoLayout, unref_object<PangoLayout>> layout_;
    Owned<PangoFontDescription, pango_font_description_free> font_;

    Owned<PangoFont, unref_object<PangoFont>> loaded_font() {
        return Owned<PangoFont, unref_object<PangoFont>>(pango_context_load_font(context_.get(), font_.get()));
    }
};

struct Inner {
    double width, height;
    bool holds(const Box& box) const { return box.width <= width && box.height <= height; }
};

bool all_fit(Typesetter& type, const std::vector<std::string>& texts, Inner inner, double size) {
    type.set_size(size);
    return std::all_of(texts.begin(), texts.end(), [&](const std::string& text) { return inner.holds(type.measure(text)); });
}

// The first label that the smallest size cannot fit, by record and line.
std::string refusal_at_smallest(Typesetter& type, std::span<const SheetLabel> labels, Inner inner) {
    type.set_size(kSmallestFontSize);
    for (const SheetLabel& label : labels) {
        const std::size_t count = lines_shown(label.lines);
        for (std::size_t k = 0; k < count; ++k) {
            const std::string where = "record " + std::to_string(label.record) + ", line " + std::to_string(k + 1);
            if (type.measure(cp437::to_utf8(label.lines[k])).width > inner.width)
                return where + " is too long for the label even at 6 point";
            if (type.measure(label_text(label.lines, k + 1)).height > inner.height)
                return where + " does not fit in the label's height even at 6 point";
        }
    }
    return "";
}

}  // namespace

LabelPdf label_sheet_pdf(const LabelSheet& sheet, std::span<const SheetLabel> labels, const SheetChoices& choices) {
    LabelPdf result;
    // Outlives the surface, which writes into it until it is destroyed.
    std::string bytes;
    Owned<cairo_surface_t, cairo_surface_destroy> surface(
        cairo_pdf_surface_create_for_stream(append_bytes, &bytes, sheet.page_width, sheet.page_height));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, choices.title.c_str());
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "tbxtool labels");
    Owned<cairo_t, cairo_destroy> cr(cairo_create(surface.get()));
    Typesetter type(cr.get());
    if (!type.has_font()) {
        result.refusal = "no font to set the labels in (install fonts-dejavu-core)";
        return result;
    }
    result.font_family = type.family();

    const Inner inner{sheet.label_width - 2 * kInnerX, sheet.label_height - 2 * kInnerY};
    std::vector<std::string> texts;
    for (const SheetLabel& label : labels) texts.push_back(label_text(label.lines, lines_shown(label.lines)));

    // Sizes scale the text alike in both directions, so one measure at the
    // largest size gives the size to try first.
    double size = kLargestFontSize;
    type.set_size(kLargestFontSize);
    for (const std::string& text : texts) {
        const Box box = type.measure(text);
        if (box.width > 0) size = std::min(size, kLargestFontSize * std::max(inner.width, 0.0) / box.width);
        if (box.height > 0) size = std::min(size, kLargestFontSize * std::max(inner.height, 0.0) / box.height);
    }
    size = std::floor(size / kSizeStep) * kSizeStep;
    while (size >= kSmallestFontSize && !all_fit(type, texts, inner, size)) size -= kSizeStep;
    if (size < kSmallestFontSize) {
        result.refusal = refusal_at_smallest(type, labels, inner);
        if (result.refusal.empty()) result.refusal = "the labels do not fit even at 6 point";
        return result;
    }
    result.font_size = size;
    type.set_size(size);

    const int per_page = sheet.labels_per_page();
    const std::size_t slots = labels.size() + static_cast<std::size_t>(choices.start_at - 1);
    result.pages = static_cast<int>((slots + static_cast<std::size_t>(per_page) - 1) / static_cast<std::size_t>(per_page));
    auto corner = [&](int position) {
        return std::pair{sheet.left + (position % sheet.columns) * sheet.pitch_x,
                         sheet.top + (position / sheet.columns) * sheet.pitch_y};
    };
    for (int page = 0; page < result.pages; ++page) {
        if (choices.outline) {
            cairo_set_line_width(cr.get(), kBorderWidth);
            for (int position = 0; position < per_page; ++position) {
                auto [x, y] = corner(position);
                cairo_rectangle(cr.get(), x, y, sheet.label_width, sheet.label_height);
            }
            cairo_stroke(cr.get());
        }
        for (int position = 0; position < per_page; ++position) {
            const long long slot = static_cast<long long>(page) * per_page + position - (choices.start_at - 1);
            if (slot < 0 || slot >= static_cast<long long>(texts.size())) continue;
            const std::string& text = texts[static_cast<std::size_t>(slot)];
            const Box box = type.measure(text);
            auto [x, y] = corner(position);
            type.show(cr.get(), box, x + kInnerX, y + kInnerY + (inner.height - box.height) / 2);
        }
        cairo_show_page(cr.get());
    }
    cr.reset();
    cairo_surface_finish(surface.get());
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        result.refusal = std::string("the PDF could not be made: ") + cairo_status_to_string(cairo_surface_status(surface.get()));
    else
        result.bytes = std::move(bytes);
    return result;
}

}  // namespace tallybox::tool
