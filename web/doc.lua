-- The slice explanation's pandoc filter: tables take the widths their cells
-- need (pandoc fixes a table's column widths when its Markdown lines are
-- long, which on a phone makes it wider than the page), and a source file
-- named as `dir/file` is linked under the metadata value source_url, when
-- that is set.
local source_url = nil

-- The folders of the source tree: `docs/performance.md` is linked,
-- `slices.html#…` or `x/y` in a formula's prose is not.
local folders = {app = true, bench = true, docs = true, raster = true, scripts = true, tests = true,
                 tools = true, web = true}

return {
  {Meta = function(meta)
    if meta.source_url then source_url = pandoc.utils.stringify(meta.source_url) end
  end},
  {
    Table = function(t)
      for i, spec in ipairs(t.colspecs) do t.colspecs[i] = {spec[1], nil} end
      return t
    end,
    Code = function(c)
      local folder = c.text:match("^(%a+)/[%w%._%-/]+$")
      if source_url and source_url ~= "" and folder and folders[folder] then
        return pandoc.Link(c, source_url .. "/" .. c.text)
      end
    end,
  },
}
