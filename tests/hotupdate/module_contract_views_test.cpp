/*
 * Tries from Lua what a game module calls and fills in the game, and checks the results in Lua or
 * through real sockets and files. Most of it is a table of cases: a value-parameterized test
 * prepares the battle's tables and content, then hands one case at a time to RunContract, which
 * starts the module, logs in and calls the case's body and, where given, its `after` once some
 * seconds of battle have passed. What a body leaves for its `after` travels in the Lua table
 * `shared`. The network test plays the server on loopback sockets, in step with the module's
 * Connect and Send calls, and the log test reads the file that the module's errors went to.
 */
#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "framework/logging/odebug.h"
#include "framework/logging/odebug_logger.h"
#include "hotupdate/module_test_support.h"
#include "platform/storage/files.h"
#include "server_client/transport/network_interface_base.h"
#include "support/test_content.h"

namespace {

/// A module manager that notes each change of the cycle challenge's spawn countdown, and a start of the challenge
/// with the pause the module chose.
const char* const CYCLE_SAMPLER = R"(
    local Sampler = class("Test.Sampler", OrvixLogic.IDynamicManager)
    function Sampler:ctor() self.shown, self.last, self.waves, self.spawning = {}, 0, 0, false end
    function Sampler:Update(deltaTime, gameSpeed)
        local monsters = OrvixLogic.GameManager.Instance():Get(OrvixLogic.MonsterManager)
        local count = monsters:CycleChallengeSpawnTime()
        if count ~= self.last then table.insert(self.shown, count) self.last = count end
        if monsters:IsSpawning() and not self.spawning then self.waves = self.waves + 1 end
        self.spawning = monsters:IsSpawning()
    end
    shared.sampler = Sampler()
    function App:Init()
        OrvixLogic.GameManager.OnBeforeInitManager = function()
            OrvixLogic.GameManager.Instance():AddManager(shared.sampler)
        end
    end
    local function startCycleChallenge(role, skip)
        role.in_cycle_challenge = function() return true end
        get(OrvixLogic.GameMapManager):StartCycleChallenge(2, 1)
        get(OrvixLogic.MonsterManager):CycleChallengeSkipLevelInterval(skip)
        buildOnStage()
    end
)";

/// The rest of what the module calls, reads and fills: the views' lookups, the loaders, the masks of the screens,
/// the monster manager's waves, the tables' registry and a module manager of fixed steps, each tried from Lua on a real
/// login, with content that holds the least that the views and loaders need.
const Contract CONTRACTS[] = {
    {"TheTowerAndMonsterViewsFindEachOther", R"(
        shared.tower = buildOnStage()
    )",
     "", R"(
        local towerViews, monsterViews = get(OrvixLogic.TowerViewManager), get(OrvixLogic.MonsterViewManager)
        local tower = shared.tower
        local root = towerViews:Item(tower)
        assert(root and towerViews:Item(root) == tower, "a tower's view root, and the tower of that root")
        local model = towerViews:GetModel(tower)
        towerViews:SetModelTestSwitch(true)
        assert(not model:IsActive(), "the test switch hides the models shown")
        towerViews:SetModelTestSwitch(false)
        assert(model:IsActive())

        local monster = get(OrvixLogic.MonsterManager):GetFirstMonster()
        local monsterRoot = monsterViews:Item(monster)
        assert(monsterRoot and monsterViews:Item(monsterRoot) == monster, "a monster's root, and the monster of it")
        assert(monsterViews:Item(root) == nil, "a tower's root is no monster's")
        local bar, at = monsterViews:GetHealthPointPosition(monster), monsterRoot:Position()
        assert(bar.x == at.x and bar.z == at.z and math.abs(bar.y - at.y - 2) < 1e-4, "the bar two units above")
        assert(monsterViews:GetHealthPointPosition(tower) == Vector3.ZERO, "no bar over a tower")

        local pack = monsterViews:GetPack(monster)
        assert(pack.m_hitPoint:Name() == "HitPoint" and pack.m_healthPoint:Name() == "Bar")
        local monsterModel = monsterViews:GetModel(monster):GetTransform()
        assert(pack.m_footPoint:Name() == "Foot" and pack.m_footPoint:Parent() == monsterModel)
        assert(#pack.m_skinMeshRenderers == 1 and pack.m_skinMeshRenderers[1]:Owner():Name() == "Body")
        assert(#pack.m_renderers == 1 and pack.m_renderers[1]:Owner():Name() == "Sword", "the model's anchors")
    )"},
    {"TextsAndSpritesLoadByName", R"(
        local loader = OrvixResourceMgr.Instance()
        assert(loader:LoadString("resources/@text/Note.txt") == "a note")
        assert(loader:LoadString("resources/@text/Absent.txt") == nil)
        local atlas = "resources/@atlas/Icons"
        assert(SpriteManager.LoadSprite(atlas, "c"):Name() == "c", "a sprite of the atlas, by its name")
        assert(SpriteManager.LoadSprite(atlas, "b"):Name() == "b")
        assert(SpriteManager.LoadSprite(atlas, "a") == nil, "a sprite the atlas does not list")
        assert(SpriteManager.LoadSprite("resources/@atlas/Absent", "b") == nil)
    )"},
    {"AChannelledSkillStopsAtOnce", R"(
        shared.tower = buildOnStage()
        local pets = get(OrvixLogic.PetManager)
        local pet = Drovik.PetInfo()
        pet.pet_id, pet.level, pet.num = UInt8(4), UInt8(1), UInt16(50)
        deliver("ntfPetList", listof(Drovik.PetInfo){pet})
        role.reqChangePet = recording("change")
        pets:TrySetBattlePet(find(pets:PetList(), function(entry) return entry:Pet().ID == 4 end))
        expectRequests("change 4")
        deliver("respChangeBattlePet", UInt32(0), 4)
    )",
     "", R"(
        local skill = get(OrvixLogic.SkillManager):SkillList()[1]
        assert(skill.m_skillData.m_iId == 4, "the pet's channelled skill, cast on a tower")
        role.reqUseSkill = recording("cast")
        get(OrvixLogic.SkillManager):TrySpell(0, shared.tower)
        assert(#requests == 1 and requests[1]:find("^cast 4 "), "the cast is asked for: " .. tostring(requests[1]))
        deliver("respUseSkill", UInt32(0), 4, role.server_ms_time() // 1000 + 60)
        local channel = skill.m_skillController
        assert(channel:IsSpelling() and channel:RemainTime() > 0, "the channel runs")
        channel:StopSkill()
        assert(not channel:IsSpelling() and channel:RemainTime() == 0, "and is over")
    )"},
    {"TheScreensMasksClipCoverAndFilterTouches", R"(
        local loader = OrvixResourceMgr.Instance()
        local page = loader:LoadResource(SceneObject, "resources/@prefab/MaskPage.prefab", ResourceCacheType.rctRefAdd)
        page = page:Instantiate()
        local function below(name) return page:GetTransform():FindDescendant(name):Owner() end

        local window = below("Window")
        local clip = window:FindComponent(RectMask3D)
        window:FindComponent(UiRect):SetOwnSize(Vector2(60, 40))
        clip:RefreshSize()
        local quad = window:GetTransform():FindChild("Mask3D")
        assert(quad:LocalScale() == Vector3(60, 40, 0), "fitted to the new size: " .. tostring(quad:LocalScale()))

        local item = below("Model"):FindComponent(MaskItem3D)
        local function stencil(name, property)
            return below(name):FindComponent(MeshDisplay):SharedMaterial():Properties():Number(property, -1)
        end
        item:SetMask(UInt8(4))
        assert(stencil("Model", "_StencilID") == 4 and stencil("Part", "_StencilID") == 4, "inactive parts too")
        item:SetMask(UInt8(6), UInt8(2), UInt8(15), UInt8(7))
        assert(stencil("Model", "_StencilID") == 6 and stencil("Model", "_StencilOperation") == 2)
        assert(stencil("Model", "_StencilWriteMask") == 15 and stencil("Model", "_StencilReadMask") == 7)
        below("Model"):FindComponent(MeshDisplay):SharedMaterial():Properties():SetNumber("_StencilID", 0)
        item:Refresh()
        assert(stencil("Model", "_StencilID") == 6, "a refresh gives the values again")

        local guide = below("Guide"):FindComponent(GuideMask)
        local target = below("Target"):FindComponent(UiRect)
        local function shape()
            local mesh = FlatMesh()
            guide:FillMesh(mesh)
            return #mesh:Indices()
        end
        local whole = shape()
        guide:SetFocusTarget(target)
        assert(shape() > whole, "the cover goes round the focused control")
        local on, off = target:LocalToScreen(Vector2(0, 0)), target:LocalToScreen(Vector2(200, 0))
        local Raycast = GuideMask.ERaycastType
        guide:SetRaycastTarget(target, Raycast.InOfTarget)
        assert(not guide:TakesTouch(on) and guide:TakesTouch(off), "only touches on the target go through")
        guide:SetRaycastTarget(target, Raycast.OutOfTarget)
        assert(guide:TakesTouch(on) and not guide:TakesTouch(off))
        guide:SetRaycastTarget(nil, Raycast.InOfTarget)
        assert(guide:TakesTouch(on) and guide:TakesTouch(off), "with no target none goes through")
    )"},
    {"SpawningStopsWhenTheModuleSaysSo", R"(
        local monsters = get(OrvixLogic.MonsterManager)
        shared.spawned = 0
        shared.onSpawn = function()
            shared.spawned = shared.spawned + 1
            if shared.spawned == 1 then monsters:StopSpawn() end
        end
        OrvixLogic.MonsterManager.OnSpawnMonster:Add(shared.onSpawn)
        get(OrvixLogic.PhaseManager):SetCurrentLevelAndStartSpawn(1, 0)
    )",
     "", R"(
        OrvixLogic.MonsterManager.OnSpawnMonster:Remove(shared.onSpawn)
        local monsters = get(OrvixLogic.MonsterManager)
        assert(shared.spawned == 1 and not monsters:IsSpawning(), "no monster after the stop: " .. shared.spawned)
        assert(#monsters:GetAllMonster() == 1)
    )"},
    {"ALostLevelLeavesTheHealthThatArrived", R"(
        local monsters = get(OrvixLogic.MonsterManager)
        assert(monsters:RemainingMonsterHealth():ToDouble() == 0)
        shared.listener = ArrivalListener()
        OrvixLogic.PowerCallbackBase.RegistOfType(monsters, OrvixLogic.IMonsterManagerCallback, shared.listener)
        get(OrvixLogic.PhaseManager):SetCurrentLevelAndStartSpawn(1, 0)
    )",
     R"(
        local ArrivalListener = class("Test.ArrivalListener", OrvixLogic.IMonsterManagerCallback)
        function ArrivalListener:OnMonsterArrive()
            local monsters = OrvixLogic.GameManager.Instance():Get(OrvixLogic.MonsterManager)
            local left = 0
            for _, monster in ipairs(monsters:GetAllMonster()) do left = left + monster.m_health:Health():ToDouble() end
            self.left, self.remaining = left, monsters:RemainingMonsterHealth():ToDouble()
        end
    )",
     R"(
        local listener = shared.listener
        assert(listener.remaining and listener.remaining > 0, "with no tower, the wave reaches the end")
        assert(listener.remaining == listener.left, "what was left on the path when it arrived")
    )",
     25},
    {"TheCycleChallengesLongPauseCountsDown", R"(
        startCycleChallenge(role, false)
    )",
     CYCLE_SAMPLER, R"(
        local shown = table.concat(shared.sampler.shown, " ")
        assert(shown:find("^5 4 3 2 1 0 5"), "a second a step, and again at the next pause: " .. shown)
        assert(shared.sampler.waves == 2, "the waves after the pause: " .. shared.sampler.waves)
    )",
     15},
    {"TheCycleChallengesShortPauseShowsNoCount", R"(
        startCycleChallenge(role, true)
    )",
     CYCLE_SAMPLER, R"(
        assert(#shared.sampler.shown == 0, "no count: " .. table.concat(shared.sampler.shown, " "))
        assert(shared.sampler.waves == 3, "more waves in the same time: " .. shared.sampler.waves)
    )",
     15},
    {"TheModulesTablesAreRegisteredAndFound", R"(
        local Config = OrvixStatic.ConfigManager
        local create = function() return TableFactory.CreateOfType(typeof("ResNameItem")) end
        local columns = {"id", "firstName", "secondName"}
        Config.RegisterTable("ModuleNames", OrvixStatic.TableHeaderItem("ModuleNames", create, columns))
        local header = Config.TableHeader["ModuleNames"]
        assert(header and header.m_sFileName == "ModuleNames", "the registry holds the module's entry")
        Config.Instance():InitConfigFromText("ModuleNames", '[{"id": 7, "firstName": "Red", "secondName": "Fox"}]')
        local row = Config.Instance():Find(typeof("ResNameItem"), 7)
        assert(row and row.firstName == "Red", "the table loads through the module's factory")
    )"},
    {"AModuleFixedStepManagerRunsWithTheGame", R"(
        assert(game:Get(Stepper) == shared.stepper, "found under its class")
        shared.before = shared.stepper.steps
    )",
     R"(
        local Stepper = class("Test.Stepper", OrvixLogic.IDynamicFixedManager)
        function Stepper:ctor() self.steps = 0 end
        function Stepper:FixedUpdate(deltaTime, gameSpeed) self.steps = self.steps + 1 end
        shared.stepper = Stepper()
        function App:Init()
            OrvixLogic.GameManager.OnBeforeInitManager = function()
                OrvixLogic.GameManager.Instance():InsertManager(-1, shared.stepper)
            end
        end
    )",
     R"(
        assert(shared.stepper.steps > shared.before, "the fixed steps reach it: " .. shared.stepper.steps)
    )",
     1},
};

// Holds no state of its own, so that cases can't affect each other through it: the battle is a
// local of the test body and is built anew for each case.
class ModuleContractViews : public testing::TestWithParam<Contract> {};

// Each case gets the same content, even if it reads only a part of it, so a change to one prefab
// here has to be checked against the whole table. Asserts that fail in Lua come back as a
// ScriptError, which RunContract turns into a test failure with the Lua message.
TEST_P(ModuleContractViews, WorksFromTheModule) {
    BattleFixture battle;
    // The sample tables have to be loaded before the lookup maps are filled from them, and both
    // have to be ready before the login in RunContract.
    battle.tables.LoadSample();
    battle.tables.FillLookupMaps();
    // A reference to the battle's own content, so that what is written here is what the login and
    // the loaders of the same battle find.
    const TestContent& content = battle.content;
    // The cases look for no named part directly under the tower, pet and monster roots, so an
    // empty object is enough for them. A case that does look for one needs it added here.
    content.Write("builtin/@prefab/TowerRoot.prefab", "{}");
    content.Write("builtin/@prefab/PetRoot.prefab", "{}");
    // The names are looked up as they are spelled, so ShootEffetPoint must keep this spelling. It
    // lies under RotationPoint, not directly under the model.
    content.Write("builtin/@towermodel/Mortar.prefab",
                  R"({"children": {"RotationPoint": {"children": {"ShootEffetPoint": {"position": [0, 1, 0]}}}}})");
    content.Write("builtin/@effect/Muzzle.prefab", "{}");
    content.Write("builtin/@prefab/MonsterRoot.prefab", "{}");
    // The same model is written for five names, since the waves and the first monster come from
    // the sample tables and not from the case. A monster added to the waves of those tables needs
    // its name here as well.
    for (const char* monster : {"Slime", "Runner", "Bat", "Golem", "Ogre"}) {
        // The pack names its anchors as text, and each name has to match a child below.
        // TheTowerAndMonsterViewsFindEachOther reads them back: Bar lies at height 2, so
        // GetHealthPointPosition has to answer the root's position with y raised by 2, and Body
        // and Sword carry the one renderer that each of the two lists must hold. Foot has no
        // position, because only its name and its parent are checked.
        content.Write(fmt::format("builtin/@monstermodel/{}.prefab", monster), R"({
            "OrvixLogic.MonsterRootPack": {"hitPoint": "HitPoint", "healthPoint": "Bar", "footPoint": "Foot",
                                           "skinMeshRenderers": ["Body"], "renderers": ["Sword"]},
            "children": {"HitPoint": {"position": [0, 1, 0]}, "Bar": {"position": [0, 2, 0]}, "Foot": {},
                         "Body": {"MeshDisplay": {"mesh": "cube"}}, "Sword": {"MeshDisplay": {"mesh": "cube"}}}})");
    }
    // The text is compared whole, so it must not end in a newline. No Absent.txt is written, and
    // the loader has to answer nil for it.
    content.Write("builtin/@text/Note.txt", "a note");
    // Lists only b and c although the picture is also cut into a. That difference is what
    // TextsAndSpritesLoadByName tests: LoadSprite finds b and c, and gives nil for a, since the
    // atlas and not the picture decides what can be loaded.
    content.Write("builtin/@atlas/Icons.prefab", R"({"SpriteData": {"sprites": ["Icons.png#b", "Icons.png#c"]}})");
    content.Write("builtin/@atlas/Icons.png", TestPng());
    // Cuts the picture into three pieces whose first numbers are 0, 2 and 4, so they lie side by
    // side without overlapping. The names after the # in the atlas refer to the keys here.
    content.Write("builtin/@atlas/Icons.sprites", R"({"a": [0, 0, 2, 2], "b": [2, 0, 2, 2], "c": [4, 0, 2, 2]})");
    // The numbers matter to the masks' case. Window starts at 100 by 80, so the quad's scale of 60
    // by 40 can only come from RefreshSize after the case's resize. Part is inactive, which shows
    // that SetMask reaches hidden children too. Target is 100 wide, so the local point (200, 0)
    // lies outside it and (0, 0) serves as the point on it. Guide fills the page, so both points
    // fall on the guide and only its raycast rule decides who takes the touch.
    content.Write("builtin/@prefab/MaskPage.prefab", R"({"UiRect": {}, "UiCanvas": {}, "children": {
        "Window": {"position": [50, 0], "size": [100, 80], "pivot": [0, 1],
                   "RectMask3D": {"material": {"shader": {"writesColor": false}}, "id": 4}},
        "Model": {"MeshDisplay": {"mesh": "quad", "material": {"shader": "unlit"}}, "MaskItem3D": {},
                  "children": {"Part": {"active": false, "MeshDisplay": {"mesh": "quad",
                                                                          "material": {"shader": "unlit"}}}}},
        "Target": {"position": [100, 50], "size": [100, 60]},
        "Guide": {"anchor": "fill", "GuideMask": "#ff0000"}}})");
    // Comes after the last Write and before RunContract logs in, so that the pack holds everything
    // the cases load.
    content.Pack();
    // Calls App:Run, and for a case with an `after` plays the case's seconds of battle and then
    // calls App:After. TheModulesTablesAreRegisteredAndFound has no `after`, so it ends with its
    // body. ALostLevelLeavesTheHealthThatArrived asks for 25 seconds instead of the default 8, as
    // its wave has to walk the whole path first.
    RunContract(battle, GetParam());
}

// ContractName makes the case's name the end of the test's name, as in
// Calls/ModuleContractViews.WorksFromTheModule/TextsAndSpritesLoadByName. GoogleTest therefore
// needs the names in the table to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Calls, ModuleContractViews, testing::ValuesIn(CONTRACTS), ContractName);

/// A socket of the loopback address on a port of the system's choice, which waits a second at most for what comes.
struct LoopbackSocket {
    // Takes SOCK_STREAM or SOCK_DGRAM. When it returns, the socket is bound and `port` is known,
    // so the port can be handed to the module at once.
    explicit LoopbackSocket(int type) : fd(socket(AF_INET, type, 0)) {
        // Port 0 lets the system pick a free one, so tests that run at the same time don't
        // collide. The address has to be in network byte order, hence htonl.
        sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}, .sin_zero = {}};
        socklen_t size = sizeof address;
        // Without a limit, a module that never connects or sends would hang the test run. With it
        // the waiting call returns -1 after a second, and the assertion behind it fails. On Linux
        // the limit holds for accept as well as for receiving.
        const timeval second = {.tv_sec = 1, .tv_usec = 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &second, sizeof second);
        // Uses EXPECT and not ASSERT, since a fatal assertion returns from its function and can't
        // be used in a constructor.
        EXPECT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), size), 0);
        // Only a stream socket can listen. Once it does, the system completes a client's
        // connection by itself and keeps it queued, so the module can connect before the test
        // calls accept.
        if (type == SOCK_STREAM) listen(fd, 1);
        // Reads back the address that bind settled on, which replaces the 0 in sin_port with the
        // port chosen. `size` goes in as the room available and comes out as the length used.
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
        // The port is stored in network byte order. Port 8080 is 0x1F90; a little-endian machine
        // would read its bytes as 0x901F, or 36895, without ntohs.
        port = ntohs(address.sin_port);
    }
    ~LoopbackSocket() { close(fd); }
    // The destructor closes the descriptor, so a copy would close it a second time, when the
    // number may already belong to another file.
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int fd;
    // In host byte order, as the module's connectTo calls get it through CallModule.
    int port = 0;
};

/// The module's connections, over both transports, and a message that it writes into a bundle and sends.
TEST(ModuleContractNetwork, TheModulesConnectionsReachTheServerAndItsBundleIsSent) {
    StartModule(R"(
        local heard, tcp, kcp = {}
        local function note(ip, port, success, name) table.insert(heard, name .. " " .. tostring(success)) end
        local function pump(done)
            for _ = 1, 1000000 do
                tcp:process()
                kcp:process()
                Drovik.Event.processInEvents()
                if done() then return end
            end
        end
        function App:Connect(tcpPort, udpPort)
            tcp, kcp = Drovik.NetworkInterfaceTCP(), Drovik.NetworkInterfaceKCP()
            assert(not tcp:valid() and not kcp:valid(), "not connected yet")
            tcp:connectTo("127.0.0.1", tcpPort, note, "tcp")
            kcp:connectTo("127.0.0.1", udpPort, note, "kcp")
        end
        function App:Send()
            pump(function() return #heard == 2 end)
            table.sort(heard)
            assert(table.concat(heard, ", ") == "kcp false, tcp true", table.concat(heard, ", "))
            assert(tcp:valid())
            local Messages = Drovik.Messages
            if #Messages.messages == 0 then Messages.init() end
            local bundle = Drovik.Bundle.createObject()
            bundle:newMessage(Messages.messages["Baseapp_onClientActiveTick"])
            bundle:writeUint32(UInt32(0x01020304))
            bundle:send(tcp)
            local rounds = 0
            pump(function() rounds = rounds + 1 return rounds > 10 end)
        end)");
    // Both sockets have to exist before Connect, which needs their ports. They stay open until the
    // test ends, so the module's side isn't cut off while Send runs.
    const LoopbackSocket server(SOCK_STREAM), datagrams(SOCK_DGRAM);
    // Connect doesn't pump the connections. Waiting in Lua for the KCP result here would block the
    // thread that has to send the answer.
    CallModule("Connect", {server.port, datagrams.port});
    // The KCP handshake's hello comes; an empty answer refuses it.
    char hello[1500];
    // Filled in by recvfrom with the address that the hello came from, the only way to learn where
    // the answer must go, as the datagram socket isn't connected.
    sockaddr_in client{};
    socklen_t size = sizeof client;
    const ssize_t helloSize =
        recvfrom(datagrams.fd, hello, sizeof hello, 0, reinterpret_cast<sockaddr*>(&client), &size);
    // Has to stop the test: after a timeout helloSize is -1, which as a string length would turn
    // into a huge number in the next check.
    ASSERT_GT(helloSize, 0);
    // The string is built from the length received, since a datagram carries no terminating zero.
    // The hello has to fill the whole datagram, with nothing before or after it.
    EXPECT_EQ(std::string(hello, helloSize), Drovik::NetworkInterfaceBase::UDP_HELLO);
    // A length of 0 sends a real but empty datagram, so nothing of `hello` is read. It goes to the
    // port that the hello came from, and the module then reports "kcp false".
    sendto(datagrams.fd, hello, 0, 0, reinterpret_cast<sockaddr*>(&client), size);
    // Takes the queued TCP connection. It is a descriptor of its own, apart from the listening
    // one, so it is closed separately below.
    const int connection = accept(server.fd, nullptr, nullptr);
    ASSERT_GE(connection, 0);
    // Pumps until both callbacks have run, sends the bundle over TCP and then pumps some more
    // rounds, so that the transport gets the chance to pass the bytes on before the test reads
    // them.
    CallModule("Send");
    std::uint8_t received[64];
    const ssize_t count = recv(connection, received, sizeof received, 0);
    close(connection);
    // Guards the next check, which steps back four bytes from the end of what was received. With
    // fewer bytes, or -1 after an error, it would start before the buffer.
    ASSERT_GE(count, 4);
    // Compares only the end, so the test doesn't depend on what the message puts before its value.
    // 0x01020304 is written with its lowest byte first, which gives 4, 3, 2, 1. The parentheses
    // round the expected vector keep the macro from splitting it at the commas in the braces.
    EXPECT_EQ(std::vector<std::uint8_t>(received + count - 4, received + count),
              (std::vector<std::uint8_t>{4, 3, 2, 1}))
        << "the value ends the message";
}

/// With `FILE_LOG` off the module's errors stay out of the log file that it opened; on again, they reach it.
TEST(ModuleContractLog, TheFileLogFollowsTheModulesSwitch) {
    // Made before the module opens the log, and destroyed after the file has been read, as locals
    // go in reverse order.
    const GameFolders folders;
    RunInModule(R"(
        ODebugLogger.Init()
        ODebug.SetFILE_LOG(false)
        ODebug.LogError("kept out")
        assert(not ODebug.FILE_LOG())
        ODebug.SetFILE_LOG(true)
        ODebug.LogError("written down")
    )");
    // Put together while the logger still runs, so that the path doesn't depend on what OnDestroy
    // does to its parts.
    const std::string path = ODebugLogger::LogFilePath + ODebugLogger::LogFileName;
    // Ends the logger before the file is read, so the checks see the file as it was left and not
    // one still being written.
    ODebugLogger::OnDestroy();
    const std::string text = ReadTextFile(path);
    // An empty file would pass this check too. The next one rules that out, as it needs the second
    // message there, with its error mark in front.
    EXPECT_EQ(text.find("kept out"), std::string::npos) << text;
    EXPECT_NE(text.find("[E]::written down"), std::string::npos) << text;
}

}  // namespace
