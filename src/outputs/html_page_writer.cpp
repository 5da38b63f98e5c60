/*
 * Streams HtmlPageWriter's page in three stages. The constructor writes everything from the
 * doctype to the opening tbody. Entry writes one table row per entry into room reserved on the
 * current line. Close writes the closing tags and the filter and sort script, only once. Finish
 * calls Close only for a page of one area, so a page of all areas stays open across runs until its
 * owner calls Close. Every fixed text goes through WriteText, so its lines end the way the writer
 * ends all its other lines.
 */
#include "outputs/html_page_writer.h"

#include "outputs/cp437_text.h"

namespace {

// Everything before the title, and from the title to the first row. The script sorts by the
// cells' data-v value where one is given (sizes as numbers, dates as YYYY-MM-DD), else by
// their text.
constexpr std::string_view PageStart =
    "<!DOCTYPE html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "<meta charset=\"utf-8\">\n"
    "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
    "<title>";

constexpr std::string_view PageHead =
    "</title>\n"
    "<style>\n"
    "body{font-family:system-ui,sans-serif;margin:0.5em;font-size:16px}\n"
    "h1{font-size:1.3em;margin:0.3em 0}\n"
    "#filter{width:100%;max-width:30em;box-sizing:border-box;font-size:1em;padding:0.4em}\n"
    ".scroll{overflow-x:auto}\n"
    "table{border-collapse:collapse;width:100%}\n"
    "th,td{border-bottom:1px solid #ccc;padding:0.3em 0.5em;text-align:left;"
    "vertical-align:top}\n"
    "th{cursor:pointer;background:#eee;position:sticky;top:0;white-space:nowrap}\n"
    "td.n{text-align:right;white-space:nowrap}\n"
    "td.d{white-space:nowrap}\n"
    "td.x{font-family:monospace;white-space:pre-wrap;overflow-wrap:anywhere;min-width:12em}\n"
    "[hidden]{display:none!important}\n"
    // A phone shows each row as a card: name, size, date and category on one line, the
    // description below them across the whole width; the headings stay, for sorting.
    "@media (max-width:600px){\n"
    "body{margin:0.3em}\n"
    "thead tr{display:flex}\n"
    "th{flex:1 1 auto;padding:0.3em}\n"
    "tbody tr{display:grid;grid-template-columns:1fr auto auto auto;column-gap:0.6em;"
    "border-bottom:1px solid #ccc;padding:0.3em 0}\n"
    "td{border:none;padding:0}\n"
    "td.x{grid-row:2;grid-column:1/-1;min-width:0}\n"
    "td.a{grid-row:3;grid-column:1/-1;font-size:0.85em;color:#555}\n"
    "}\n"
    "</style>\n"
    "</head>\n"
    "<body>\n"
    "<h1>";

// The heading order must match the cell order Entry writes, because the script sorts by cell index
// and treats index 1, the size, as a number.
constexpr std::string_view TableStart =
    "</h1>\n"
    "<p><input id=\"filter\" type=\"search\" placeholder=\"Filter\" aria-label=\"Filter\" "
    "autocomplete=\"off\"> <span id=\"count\"></span></p>\n"
    "<div class=\"scroll\">\n"
    "<table id=\"files\">\n"
    "<thead><tr><th>Name</th><th>Size</th><th>Date</th><th>Description</th><th>Category</th>";

// Written only for a page of all areas; it matches the extra td.a cell that Entry adds to each
// row.
constexpr std::string_view AreaHeading = "<th>Area</th>";

constexpr std::string_view TableHeadEnd =
    "</tr></thead>\n"
    "<tbody>";

// The script keeps the rows and their lower-cased texts in two arrays of the same order. Filtering
// hides each row whose text lacks the typed text. Sorting a column a second time reverses it. Ties
// fall back to the rows' current positions (a-b), so equal keys keep their order. In the size
// column an empty data-v counts as -1, which sorts rows without a size first when ascending.
constexpr std::string_view PageEnd =
    "</tbody>\n"
    "</table>\n"
    "</div>\n"
    "<script>\n"
    "(function(){\n"
    "var body=document.querySelector('#files tbody');\n"
    "var rows=Array.prototype.slice.call(body.rows);\n"
    "var filter=document.getElementById('filter');\n"
    "var count=document.getElementById('count');\n"
    "var texts=rows.map(function(r){return r.textContent.toLowerCase();});\n"
    "function show(){\n"
    " var t=filter.value.toLowerCase(),n=0;\n"
    " for(var i=0;i<rows.length;i++){var on=texts[i].indexOf(t)>=0;rows[i].hidden=!on;"
    "if(on)n++;}\n"
    " count.textContent=n+' of '+rows.length;\n"
    "}\n"
    "filter.addEventListener('input',show);\n"
    "var heads=document.querySelectorAll('#files th'),sorted=-1,up=true;\n"
    "function key(r,c){var d=r.cells[c];var v=d.getAttribute('data-v');"
    "return v===null?d.textContent.toLowerCase():v;}\n"
    "function sortBy(c){\n"
    " up=sorted===c?!up:true;sorted=c;\n"
    " var number=c===1;\n"
    " var order=rows.map(function(r,i){return i;});\n"
    " order.sort(function(a,b){var x=key(rows[a],c),y=key(rows[b],c);\n"
    "  if(number){x=x===''?-1:+x;y=y===''?-1:+y;}\n"
    "  var r=x<y?-1:x>y?1:a-b;return up?r:-r;});\n"
    " var f=document.createDocumentFragment();\n"
    " var rs=rows.slice(),ts=texts.slice();\n"
    " for(var i=0;i<order.length;i++){rows[i]=rs[order[i]];texts[i]=ts[order[i]];"
    "f.appendChild(rows[i]);}\n"
    " body.appendChild(f);\n"
    "}\n"
    "for(var i=0;i<heads.length;i++){heads[i].addEventListener('click',"
    "sortBy.bind(null,i));}\n"
    "show();\n"
    "})();\n"
    "</script>\n"
    "</body>\n"
    "</html>";

// Writes `text` line by line, so that every line of the page ends as the writer ends lines.
void WriteText(LineWriter& out, std::string_view text) {
  // Each '\n' ends one WriteLine. The rest after the last '\n' is written as a final line, so
  // "x\ny" gives the lines "x" and "y". The head ends in "<tbody>", so the first row starts on a
  // line of its own.
  for (std::size_t end; (end = text.find('\n')) != std::string_view::npos;) {
    out.WriteLine(text.substr(0, end), {});
    text.remove_prefix(end + 1);
  }
  out.WriteLine(text, {});
}

// The tags and attributes of a row, and its size and date values.
constexpr std::size_t RowFrame = 256 + NumberBound + IsoDateBound;

}  // namespace

// Builds the whole head in one string and writes it once. The title is escaped in two places: the
// title element and the h1.
HtmlPageWriter::HtmlPageWriter(LineWriter& out, std::string_view title, Areas areas,
                               int century_pivot)
    : out_(out), areas_(areas), century_pivot_(century_pivot) {
  std::string head(PageStart);
  AppendHtmlText(head, title);
  head.append(PageHead);
  AppendHtmlText(head, title);
  head.append(TableStart);
  if (areas_ == Areas::All) head.append(AreaHeading);
  head.append(TableHeadEnd);
  WriteText(out_, head);
}

void HtmlPageWriter::Entry(const WrittenEntry& entry) {
  // fields_ is a member, refilled for every entry, so its storage is reused from row to row.
  ReadEntryFields(entry, fields_);
  // The size and the date are written as values too, which the frame holds.
  const std::size_t area = areas_ == Areas::All ? area_.size() : 0;
  // The row is put straight into the room returned for this bound; each Put returns the advanced
  // pointer. The bound must therefore cover everything written before EndLine closes the line at
  // that pointer.
  char* out = out_.LineRoom(HtmlTextBound(FieldBytes(fields_) + area) + RowFrame);
  out = PutBytes(out, "<tr><td>");
  out = PutHtmlText(out, fields_.Name);
  out = PutBytes(out, "</td><td class=\"n\" data-v=\"");
  unsigned long long size = 0;
  // A size that does not parse leaves data-v empty, as for NODATE.ZIP. The cell text keeps its own
  // form, for example "1,234" shown with data-v 1234.
  if (SizeValue(fields_.Size, size)) out = PutNumber(out, size);
  out = PutBytes(out, "\">");
  out = PutHtmlText(out, fields_.Size);
  out = PutBytes(out, "</td><td class=\"d\" data-v=\"");
  Date date;
  // A date that does not parse, such as 13-40-26, gets an empty data-v but is still shown as
  // written.
  if (DateValue(fields_.Date, century_pivot_, date)) out = PutIsoDate(out, date);
  out = PutBytes(out, "\">");
  out = PutHtmlText(out, fields_.Date);
  out = PutBytes(out, "</td><td class=\"x\">");
  out = PutHtmlText(out, fields_.Description);
  // Each extended text follows the description after a <br>, in the order the outputs receive
  // them.
  for (std::string_view text : fields_.ExtTexts) {
    out = PutBytes(out, "<br>");
    out = PutHtmlText(out, text);
  }
  out = PutBytes(out, "</td><td>");
  out = PutHtmlText(out, fields_.Category);
  if (areas_ == Areas::All) {
    out = PutBytes(out, "</td><td class=\"a\">");
    out = PutHtmlText(out, area_);
  }
  out = PutBytes(out, "</td></tr>");
  out_.EndLine(out);
}

// The title is copied, and every row uses it until the next BeginArea.
void HtmlPageWriter::BeginArea(std::string_view title) { area_.assign(title); }

void HtmlPageWriter::Finish() {
  if (areas_ == Areas::One) Close();
}

void HtmlPageWriter::Close() {
  // closed_ makes a second Close write nothing, so the page has exactly one end.
  if (closed_) return;
  closed_ = true;
  WriteText(out_, PageEnd);
}
