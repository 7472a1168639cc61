-- The parts of a laid-out screen, found by their paths from its root.
local Layout = class "Sample.Layout"

function Layout.Find(root, path)
    local node = root:GetTransform():FindChild(path)
    return node and node:Owner()
end

function Layout.Text(root, path)
    local object = Layout.Find(root, path)
    return object and object:FindComponent(UiText)
end

return Layout
