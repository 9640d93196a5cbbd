/*
 * Draws one triangle list offscreen with Vulkan and hands the resulting pixels back as bytes, so
 * that shader modules can be checked without a window. Opening the harness picks a driver, a
 * device and a graphics queue, which stay in one shared state for the harness's life, or gives a
 * reason why it cannot. A draw then builds all it needs from nothing, uploads the textures and the
 * starting target through mapped buffers, records and submits one command buffer, waits, and reads
 * the target back. Each object made on the way registers its own destruction in a list, which is
 * run backwards when the draw ends, by return or by exception.
 */
#include "zelk/test/vulkan_harness.hpp"

#include <vulkan/vulkan.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

namespace zelk::test {
namespace {

// Where the manifest of Mesa's software Vulkan driver is installed. It is used only when the
// environment names no driver itself.
constexpr const char* lavapipe_icd = "/usr/share/vulkan/icd.d/lvp_icd.x86_64.json";

// Anything but VK_SUCCESS throws, the positive status codes included. The text given completes the
// message: "memory" with result -2 reads "Vulkan: memory failed: -2".
void vk_ok(VkResult result, const char* what) {
    if (result != VK_SUCCESS) throw std::runtime_error(std::string("Vulkan: ") + what + " failed: " + std::to_string(result));
}

// The format also fixes the byte order of what a draw returns: any kind other than R8 and Rg8
// gives texels as blue, green, red, alpha.
VkFormat format_of(sdl_gpu::PixelKind kind) {
    switch (kind) {
        case sdl_gpu::PixelKind::R8: return VK_FORMAT_R8_UNORM;
        case sdl_gpu::PixelKind::Rg8: return VK_FORMAT_R8G8_UNORM;
        default: return VK_FORMAT_B8G8R8A8_UNORM;
    }
}
// Has to agree with format_of: the upload, the readback and the size of the returned vector are
// all computed from this number, while Vulkan copies by the format.
std::uint32_t texel_bytes(sdl_gpu::PixelKind kind) {
    return kind == sdl_gpu::PixelKind::R8 ? 1 : kind == sdl_gpu::PixelKind::Rg8 ? 2 : 4;
}
// Code 0 takes 8 bytes of the vertex, code 1 takes 16, and any other code takes 4 bytes, each
// scaled so that 255 reads as 1.0 in the shader.
VkFormat attribute_format(std::uint8_t format) {
    switch (format) {
        case 0: return VK_FORMAT_R32G32_SFLOAT;
        case 1: return VK_FORMAT_R32G32B32A32_SFLOAT;
        default: return VK_FORMAT_R8G8B8A8_UNORM;
    }
}

}  // namespace

// Holds raw handles and has no destructor of its own: the harness's destructor releases the
// long-lived ones, and undo() releases what a draw added. Null handles mark how far opening got.
struct VulkanHarness::Vk {
    VkInstance instance = VK_NULL_HANDLE;
    VkPhysicalDevice physical = VK_NULL_HANDLE;
    VkDevice device = VK_NULL_HANDLE;
    VkQueue queue = VK_NULL_HANDLE;
    std::uint32_t family = 0;
    VkCommandPool pool = VK_NULL_HANDLE;
    std::string name;

    // What one draw made, undone in reverse order.
    std::vector<std::function<void()>> made;
    // Running backwards destroys dependants before what they were made from, such as a view before
    // its image. The list is emptied afterwards, so a later draw or the harness's destructor does
    // not destroy the same handles again. The caller waits for the device to be idle first.
    void undo() {
        for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)();
        made.clear();
    }

    // Bit i of allowed stands for memory type i. With allowed = 0b0110 and host-visible memory
    // wanted, type 0 is passed over; if type 1 lacks the property and type 2 has it, the result is
    // 2. Wanting 0 accepts the first allowed type.
    std::uint32_t memory_type(std::uint32_t allowed, VkMemoryPropertyFlags wanted) const {
        VkPhysicalDeviceMemoryProperties p;
        vkGetPhysicalDeviceMemoryProperties(physical, &p);
        for (std::uint32_t i = 0; i < p.memoryTypeCount; ++i)
            if ((allowed & (1u << i)) && (p.memoryTypes[i].propertyFlags & wanted) == wanted) return i;
        throw std::runtime_error("Vulkan: no memory type fits");
    }

    // Memory of a type the requirements allow with the properties wanted, freed with the draw.
    VkDeviceMemory allocate(const VkMemoryRequirements& needs, VkMemoryPropertyFlags wanted) {
        VkMemoryAllocateInfo alloc{};
        alloc.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
        alloc.allocationSize = needs.size;
        alloc.memoryTypeIndex = memory_type(needs.memoryTypeBits, wanted);
        VkDeviceMemory memory;
        vk_ok(vkAllocateMemory(device, &alloc, nullptr, &memory), "memory");
        // Registered only after the allocation succeeded, so undo() never sees a handle that was
        // not made. The same order is kept for the other objects here.
        made.push_back([this, memory] { vkFreeMemory(device, memory, nullptr); });
        return memory;
    }

    // A plain pair without ownership: copies may be dropped freely, but both members become stale
    // once undo() has run.
    struct Buffer {
        VkBuffer buffer = VK_NULL_HANDLE;
        void* mapped = nullptr;
    };
    // Makes a buffer the CPU can write and read directly, mapped for as long as it lives. Given
    // data, it must hold at least the stated number of bytes; without data the contents start
    // undefined.
    Buffer buffer(std::size_t bytes, VkBufferUsageFlags usage, const void* data = nullptr) {
        VkBufferCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
        // Vulkan forbids buffers of size zero, so an empty vertex list still gets 16 bytes. Only
        // the size asked for is copied in below.
        info.size = std::max<std::size_t>(bytes, 16);
        info.usage = usage;
        Buffer b;
        vk_ok(vkCreateBuffer(device, &info, nullptr, &b.buffer), "a buffer");
        made.push_back([this, x = b.buffer] { vkDestroyBuffer(device, x, nullptr); });
        VkMemoryRequirements needs;
        vkGetBufferMemoryRequirements(device, b.buffer, &needs);
        // Coherent memory makes CPU writes visible without explicit flushes, so the memcpy below
        // is enough. The memory is registered after the buffer and so is freed before it, which
        // Vulkan allows once the device has stopped using both.
        const VkDeviceMemory memory =
            allocate(needs, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
        vk_ok(vkBindBufferMemory(device, b.buffer, memory, 0), "binding buffer memory");
        // Never unmapped by hand, because freeing the memory ends the mapping.
        vk_ok(vkMapMemory(device, memory, 0, VK_WHOLE_SIZE, 0, &b.mapped), "mapping");
        if (data) std::memcpy(b.mapped, data, bytes);
        return b;
    }

    struct Image {
        VkImage image = VK_NULL_HANDLE;
        VkImageView view = VK_NULL_HANDLE;
    };
    // Makes a single-level, single-layer image with a view over all of it. Its contents start
    // undefined, so it has to be filled with copy_in() before it is loaded or sampled.
    Image image(VkFormat format, std::uint32_t width, std::uint32_t height, VkImageUsageFlags usage) {
        VkImageCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO;
        info.imageType = VK_IMAGE_TYPE_2D;
        info.format = format;
        info.extent = {width, height, 1};
        info.mipLevels = 1;
        info.arrayLayers = 1;
        info.samples = VK_SAMPLE_COUNT_1_BIT;
        info.tiling = VK_IMAGE_TILING_OPTIMAL;
        info.usage = usage;
        info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
        Image i;
        vk_ok(vkCreateImage(device, &info, nullptr, &i.image), "an image");
        made.push_back([this, x = i.image] { vkDestroyImage(device, x, nullptr); });
        VkMemoryRequirements needs;
        vkGetImageMemoryRequirements(device, i.image, &needs);
        // No property is asked for, since the CPU does not touch an image directly: its texels
        // travel through buffers in both directions.
        const VkDeviceMemory memory = allocate(needs, 0);
        vk_ok(vkBindImageMemory(device, i.image, memory, 0), "binding image memory");
        VkImageViewCreateInfo view{};
        view.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO;
        view.image = i.image;
        view.viewType = VK_IMAGE_VIEW_TYPE_2D;
        view.format = format;
        view.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        vk_ok(vkCreateImageView(device, &view, nullptr, &i.view), "an image view");
        made.push_back([this, x = i.view] { vkDestroyImageView(device, x, nullptr); });
        return i;
    }

    // Changes an image's layout and makes all earlier commands finish before any later one starts.
    // The widest stages spare callers from naming the ones involved, at a cost in speed. The old
    // layout must be the one the image is really in, or UNDEFINED where its contents may be lost.
    static void barrier(VkCommandBuffer c, VkImage image, VkImageLayout from, VkImageLayout to) {
        VkImageMemoryBarrier b{};
        b.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER;
        b.oldLayout = from;
        b.newLayout = to;
        b.srcQueueFamilyIndex = b.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        b.image = image;
        b.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1};
        b.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
        b.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
        vkCmdPipelineBarrier(c, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, 0, 0, nullptr, 0,
                             nullptr, 1, &b);
    }
    // Overwrites the whole image, which is why its old contents can be discarded by starting from
    // UNDEFINED. The image is left in the transfer layout, so the caller must follow with a
    // barrier to the layout it will be used in.
    static void copy_in(VkCommandBuffer c, VkBuffer from, VkImage to, std::uint32_t width, std::uint32_t height) {
        barrier(c, to, VK_IMAGE_LAYOUT_UNDEFINED, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL);
        // Buffer offset and row length stay 0, which means rows packed without padding: an R8
        // image 3 texels wide takes 3 bytes per row.
        VkBufferImageCopy region{};
        region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
        region.imageExtent = {width, height, 1};
        vkCmdCopyBufferToImage(c, from, to, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
    }

    VkShaderModule shader(render::gpu::Module module) {
        const auto code = render::gpu::shader_module(module).code();
        VkShaderModuleCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
        // codeSize counts bytes although pCode is typed as 32-bit words, so the code's length must
        // be a multiple of 4 and its data aligned for words.
        info.codeSize = code.size();
        info.pCode = reinterpret_cast<const std::uint32_t*>(code.data());
        VkShaderModule m;
        vk_ok(vkCreateShaderModule(device, &info, nullptr, &m), "a shader module");
        made.push_back([this, m] { vkDestroyShaderModule(device, m, nullptr); });
        return m;
    }

    // Gives bindings 0 to count - 1, one descriptor each, all of one type and for one stage. A
    // count of 0 makes an empty layout, which still has to exist so that the sets after it keep
    // their numbers.
    VkDescriptorSetLayout set_layout(VkDescriptorType type, std::uint32_t count, VkShaderStageFlags stage) {
        std::vector<VkDescriptorSetLayoutBinding> bindings;
        for (std::uint32_t i = 0; i < count; ++i) bindings.push_back({i, type, 1, stage, nullptr});
        VkDescriptorSetLayoutCreateInfo info{};
        info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO;
        info.bindingCount = count;
        info.pBindings = bindings.data();
        VkDescriptorSetLayout layout;
        vk_ok(vkCreateDescriptorSetLayout(device, &info, nullptr, &layout), "a set layout");
        made.push_back([this, layout] { vkDestroyDescriptorSetLayout(device, layout, nullptr); });
        return layout;
    }
};

// Every handle starts null; open() fills them in.
VulkanHarness::VulkanHarness() : vk_(std::make_unique<Vk>()) {}

// Children go before parents: the pool before the device, the device before the instance. The null
// checks matter because open() drops a half-built harness through here when it gives up early.
VulkanHarness::~VulkanHarness() {
    if (vk_->device) {
        vkDeviceWaitIdle(vk_->device);
        vk_->undo();
        if (vk_->pool) vkDestroyCommandPool(vk_->device, vk_->pool, nullptr);
        vkDestroyDevice(vk_->device, nullptr);
    }
    if (vk_->instance) vkDestroyInstance(vk_->instance, nullptr);
}

const std::string& VulkanHarness::device_name() const {
    return vk_->name;
}

std::unique_ptr<VulkanHarness> VulkanHarness::open(std::string& why_not) {
    // The Vulkan loader reads these variables when an instance is created, so the choice has to be
    // made before that. A driver named by the user wins. The variable set here stays in the
    // process, so a later open() finds it and skips the check for the file.
    if (!std::getenv("VK_ICD_FILENAMES") && !std::getenv("VK_DRIVER_FILES")) {
        if (!std::filesystem::exists(lavapipe_icd)) {
            why_not = std::string("no Vulkan ICD: ") + lavapipe_icd + " is not installed (Debian mesa-vulkan-drivers)";
            return nullptr;
        }
        ::setenv("VK_ICD_FILENAMES", lavapipe_icd, 0);
    }
    // From here on the harness owns whatever has been made, so each early return below cleans up
    // by destroying it.
    std::unique_ptr<VulkanHarness> h(new VulkanHarness());
    Vk& v = *h->vk_;
    VkApplicationInfo app{};
    app.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO;
    app.pApplicationName = "zelk shader tests";
    app.apiVersion = VK_API_VERSION_1_1;
    VkInstanceCreateInfo info{};
    info.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO;
    info.pApplicationInfo = &app;
    if (VkResult r = vkCreateInstance(&info, nullptr, &v.instance); r != VK_SUCCESS) {
        // The output handle is not to be relied on after a failure, and the destructor goes by
        // whether it is null.
        v.instance = VK_NULL_HANDLE;
        why_not = "no Vulkan ICD found (vkCreateInstance gave " + std::to_string(r) + ")";
        return nullptr;
    }
    std::uint32_t count = 0;
    vkEnumeratePhysicalDevices(v.instance, &count, nullptr);
    std::vector<VkPhysicalDevice> devices(count);
    vkEnumeratePhysicalDevices(v.instance, &count, devices.data());
    // Takes the first device, in the driver's order, that has a graphics queue family. Such a
    // family can also do transfers, so one queue serves for both the copies and the draw. With no
    // devices at all the loop does nothing and the check below reports it.
    for (VkPhysicalDevice d : devices) {
        std::uint32_t families = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(d, &families, nullptr);
        std::vector<VkQueueFamilyProperties> props(families);
        vkGetPhysicalDeviceQueueFamilyProperties(d, &families, props.data());
        for (std::uint32_t f = 0; f < families; ++f) {
            if (props[f].queueFlags & VK_QUEUE_GRAPHICS_BIT) {
                v.physical = d;
                v.family = f;
                break;
            }
        }
        // The break above leaves only the loop over families; without this one a later device
        // would replace the choice.
        if (v.physical) break;
    }
    if (!v.physical) {
        why_not = "no Vulkan device with a graphics queue";
        return nullptr;
    }
    VkPhysicalDeviceProperties props;
    vkGetPhysicalDeviceProperties(v.physical, &props);
    v.name = props.deviceName;
    const float priority = 1;
    VkDeviceQueueCreateInfo queue{};
    queue.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO;
    queue.queueFamilyIndex = v.family;
    queue.queueCount = 1;
    queue.pQueuePriorities = &priority;
    // No extensions or optional features are enabled, so the modules drawn can rely only on what
    // the device offers without them.
    VkDeviceCreateInfo device{};
    device.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO;
    device.queueCreateInfoCount = 1;
    device.pQueueCreateInfos = &queue;
    if (vkCreateDevice(v.physical, &device, nullptr, &v.device) != VK_SUCCESS) {
        v.device = VK_NULL_HANDLE;
        why_not = "the Vulkan device " + v.name + " could not be made";
        return nullptr;
    }
    vkGetDeviceQueue(v.device, v.family, 0, &v.queue);
    VkCommandPoolCreateInfo pool{};
    pool.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO;
    pool.queueFamilyIndex = v.family;
    // Unlike the steps before it, a failure here throws instead of returning null with a reason.
    vk_ok(vkCreateCommandPool(v.device, &pool, nullptr, &v.pool), "a command pool");
    return h;
}

// Blocks until the pixels are ready and throws if a step fails. Nothing made here outlives the
// call, so draws may follow one another, but they share the pool, the queue and the list of made
// objects and must not overlap.
std::vector<std::uint8_t> VulkanHarness::draw(const HarnessDraw& d) {
    Vk& v = *vk_;
    // Runs on every way out, thrown errors included. The wait comes first because commands may
    // have been submitted and still be using the objects about to be destroyed.
    struct Undo {
        Vk& v;
        ~Undo() {
            vkDeviceWaitIdle(v.device);
            v.undo();
        }
    } undo{v};
    const render::gpu::ShaderModule& vertex_module = render::gpu::shader_module(d.vertex);
    const render::gpu::ShaderModule& fragment_module = render::gpu::shader_module(d.fragment);
    // Textures are bound to the fragment stage alone, one for each binding from 0. A count that
    // differs would leave a binding unwritten or write one the layout lacks, so it is refused
    // before any object is made.
    if (fragment_module.samplers != d.textures.size())
        throw std::runtime_error("the draw gives " + std::to_string(d.textures.size()) + " textures to a module of " +
                                 std::to_string(fragment_module.samplers));

    // The target, filled with the clear texel.
    const VkFormat format = format_of(d.target);
    const std::uint32_t texel = texel_bytes(d.target);
    // Widened before multiplying, so the product is not cut to 32 bits. A 3 by 2 target of kind
    // Rg8 takes 3 * 2 * 2 = 12 bytes.
    const std::size_t target_bytes = std::size_t{d.width} * d.height * texel;
    // The clear bytes repeat over the whole target. For a four-byte texel, {10, 20, 30, 255} fills
    // each texel with blue 10, green 20, red 30 and alpha 255, while a single byte fills all
    // channels alike. No clear bytes means all zeros.
    std::vector<std::uint8_t> cleared(target_bytes, 0);
    if (!d.clear.empty())
        for (std::size_t i = 0; i < target_bytes; ++i) cleared[i] = d.clear[i % d.clear.size()];
    const Vk::Image target = v.image(format, d.width, d.height,
                                     VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT |
                                         VK_IMAGE_USAGE_TRANSFER_DST_BIT);
    // The fill is copied in as bytes, so it reaches the target exactly, with no conversion from
    // floating-point clear values.
    const Vk::Buffer target_in = v.buffer(target_bytes, VK_BUFFER_USAGE_TRANSFER_SRC_BIT, cleared.data());
    const Vk::Buffer target_out = v.buffer(target_bytes, VK_BUFFER_USAGE_TRANSFER_DST_BIT);

    // The sampled textures.
    std::vector<Vk::Image> textures;
    std::vector<Vk::Buffer> texture_in;
    std::vector<VkSampler> samplers;
    // Textures are always four bytes per texel in blue, green, red, alpha order, whatever the
    // target's kind: a 2 by 2 texture needs 16 bytes.
    for (const HarnessTexture& t : d.textures) {
        textures.push_back(v.image(VK_FORMAT_B8G8R8A8_UNORM, t.width, t.height,
                                   VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT));
        texture_in.push_back(v.buffer(t.bytes.size(), VK_BUFFER_USAGE_TRANSFER_SRC_BIT, t.bytes.data()));
        VkSamplerCreateInfo s{};
        s.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO;
        s.magFilter = s.minFilter = t.linear ? VK_FILTER_LINEAR : VK_FILTER_NEAREST;
        s.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
        // Coordinates outside 0 to 1 give the edge texel instead of wrapping round to the other
        // side.
        s.addressModeU = s.addressModeV = s.addressModeW = VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
        VkSampler sampler;
        vk_ok(vkCreateSampler(v.device, &s, nullptr, &sampler), "a sampler");
        v.made.push_back([&v, sampler] { vkDestroySampler(v.device, sampler, nullptr); });
        samplers.push_back(sampler);
    }

    // SDL GPU's four sets: vertex samplers, vertex uniforms, fragment samplers, fragment uniforms.
    const VkDescriptorSetLayout layouts[4] = {
        v.set_layout(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, vertex_module.samplers, VK_SHADER_STAGE_VERTEX_BIT),
        v.set_layout(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, vertex_module.uniform_buffers, VK_SHADER_STAGE_VERTEX_BIT),
        v.set_layout(VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, fragment_module.samplers, VK_SHADER_STAGE_FRAGMENT_BIT),
        v.set_layout(VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, fragment_module.uniform_buffers, VK_SHADER_STAGE_FRAGMENT_BIT),
    };
    // These limits cover both stages together: 8 samplers and 4 uniform buffers over the four
    // sets. Modules that use more need larger numbers here.
    const VkDescriptorPoolSize sizes[2] = {{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 8},
                                           {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, 4}};
    VkDescriptorPoolCreateInfo pool_info{};
    pool_info.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO;
    pool_info.maxSets = 4;
    pool_info.poolSizeCount = 2;
    pool_info.pPoolSizes = sizes;
    VkDescriptorPool pool;
    vk_ok(vkCreateDescriptorPool(v.device, &pool_info, nullptr, &pool), "a descriptor pool");
    v.made.push_back([&v, pool] { vkDestroyDescriptorPool(v.device, pool, nullptr); });
    VkDescriptorSetAllocateInfo alloc{};
    alloc.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO;
    alloc.descriptorPool = pool;
    alloc.descriptorSetCount = 4;
    alloc.pSetLayouts = layouts;
    VkDescriptorSet sets[4];
    vk_ok(vkAllocateDescriptorSets(v.device, &alloc, sets), "the descriptor sets");

    std::vector<VkWriteDescriptorSet> writes;
    // Sized once and not grown, because each write keeps a pointer to its element until
    // vkUpdateDescriptorSets reads it.
    std::vector<VkDescriptorImageInfo> image_infos(d.textures.size());
    for (std::size_t i = 0; i < d.textures.size(); ++i) {
        image_infos[i] = {samplers[i], textures[i].view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL};
        VkWriteDescriptorSet w{};
        w.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        w.dstSet = sets[2];
        w.dstBinding = static_cast<std::uint32_t>(i);
        w.descriptorCount = 1;
        w.descriptorType = VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER;
        w.pImageInfo = &image_infos[i];
        writes.push_back(w);
    }
    // Kept outside the lambda for the same reason: the writes point into it after the lambda has
    // returned.
    VkDescriptorBufferInfo uniform_infos[2]{};
    const auto uniform = [&](int slot, const render::gpu::ShaderModule& m, const std::vector<std::uint8_t>& data,
                             VkDescriptorSet set) {
        // A module without a uniform block gets no write, and any bytes given for it are ignored.
        if (m.uniform_buffers == 0) return;
        // The size must match exactly: 60 bytes for a block of 64 throw here, where the shader
        // would otherwise read past what was given.
        if (data.size() != m.uniform_bytes)
            throw std::runtime_error(std::string(m.name) + " takes " + std::to_string(m.uniform_bytes) +
                                     " uniform bytes, the draw gives " + std::to_string(data.size()));
        const Vk::Buffer b = v.buffer(data.size(), VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT, data.data());
        // A small block's buffer is rounded up to 16 bytes, and the range covers that padding too.
        uniform_infos[slot] = {b.buffer, 0, VK_WHOLE_SIZE};
        VkWriteDescriptorSet w{};
        w.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET;
        w.dstSet = set;
        w.dstBinding = 0;
        w.descriptorCount = 1;
        w.descriptorType = VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER;
        w.pBufferInfo = &uniform_infos[slot];
        writes.push_back(w);
    };
    uniform(0, vertex_module, d.vertex_uniform, sets[1]);
    uniform(1, fragment_module, d.fragment_uniform, sets[3]);
    vkUpdateDescriptorSets(v.device, static_cast<std::uint32_t>(writes.size()), writes.data(), 0, nullptr);

    VkPipelineLayoutCreateInfo layout_info{};

    layout_info.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO;
    layout_info.setLayoutCount = 4;
    // A layout's index in this array is the set number the shaders use, so the order has to match
    // the one the sets are allocated and bound in.
    layout_info.pSetLayouts = layouts;
    VkPipelineLayout layout;
    vk_ok(vkCreatePipelineLayout(v.device, &layout_info, nullptr, &layout), "a pipeline layout");
    v.made.push_back([&v, layout] { vkDestroyPipelineLayout(v.device, layout, nullptr); });

    // One colour attachment, loaded and stored, left ready to be copied out.
    VkAttachmentDescription attachment{};
    attachment.format = format;
    attachment.samples = VK_SAMPLE_COUNT_1_BIT;
    // Loading keeps the bytes copied in before the pass, so texels no triangle covers come back
    // with the clear value.
    attachment.loadOp = VK_ATTACHMENT_LOAD_OP_LOAD;
    attachment.storeOp = VK_ATTACHMENT_STORE_OP_STORE;
    attachment.stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE;
    attachment.stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE;
    // The first layout must match the barrier recorded just before the pass, and the last one the
    // layout named in the copy to the buffer. The pass makes the closing change itself.
    attachment.initialLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL;
    attachment.finalLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    VkAttachmentReference colour_ref{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{};
    subpass.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS;
    subpass.colorAttachmentCount = 1;
    subpass.pColorAttachments = &colour_ref;
    VkRenderPassCreateInfo pass_info{};
    pass_info.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO;
    pass_info.attachmentCount = 1;
    pass_info.pAttachments = &attachment;
    pass_info.subpassCount = 1;
    pass_info.pSubpasses = &subpass;
    VkRenderPass pass;
    vk_ok(vkCreateRenderPass(v.device, &pass_info, nullptr, &pass), "a render pass");
    v.made.push_back([&v, pass] { vkDestroyRenderPass(v.device, pass, nullptr); });
    VkFramebufferCreateInfo fb_info{};
    fb_info.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO;
    fb_info.renderPass = pass;
    fb_info.attachmentCount = 1;
    fb_info.pAttachments = &target.view;
    fb_info.width = d.width;
    fb_info.height = d.height;
    fb_info.layers = 1;
    VkFramebuffer framebuffer;
    vk_ok(vkCreateFramebuffer(v.device, &fb_info, nullptr, &framebuffer), "a framebuffer");
    v.made.push_back([&v, framebuffer] { vkDestroyFramebuffer(v.device, framebuffer, nullptr); });

    // The pipeline: the two modules, the vertex layout given, no blending, no depth, no culling.
    const VkPipelineShaderStageCreateInfo stages[2] = {
        {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_VERTEX_BIT, v.shader(d.vertex),
         "main", nullptr},
        {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO, nullptr, 0, VK_SHADER_STAGE_FRAGMENT_BIT,
         v.shader(d.fragment), "main", nullptr},
    };
    const VkVertexInputBindingDescription binding{0, d.stride, VK_VERTEX_INPUT_RATE_VERTEX};
    std::vector<VkVertexInputAttributeDescription> attributes;
    for (const HarnessAttribute& a : d.attributes) attributes.push_back({a.location, 0, attribute_format(a.format), a.offset});
    VkPipelineVertexInputStateCreateInfo input{};
    input.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    // A stride of 0 means the vertex shader makes its positions without a vertex buffer. The input
    // state then stays empty, any attributes given are ignored, and no buffer is bound below.
    if (d.stride != 0) {
        input.vertexBindingDescriptionCount = 1;
        input.pVertexBindingDescriptions = &binding;
        input.vertexAttributeDescriptionCount = static_cast<std::uint32_t>(attributes.size());
        input.pVertexAttributeDescriptions = attributes.data();
    }
    VkPipelineInputAssemblyStateCreateInfo assembly{};
    assembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    assembly.topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
    // The height is positive, so clip-space y = -1 falls on the top edge: for a target 4 texels
    // high, -1 maps to 0 and 1 maps to 4. Row 0 of the result is that top row.
    const VkViewport viewport{0, 0, float(d.width), float(d.height), 0, 1};
    const VkRect2D scissor{{0, 0}, {d.width, d.height}};
    VkPipelineViewportStateCreateInfo viewports{};
    viewports.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    viewports.viewportCount = viewports.scissorCount = 1;
    viewports.pViewports = &viewport;
    viewports.pScissors = &scissor;
    VkPipelineRasterizationStateCreateInfo raster{};
    raster.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    raster.cullMode = VK_CULL_MODE_NONE;
    raster.lineWidth = 1;
    VkPipelineMultisampleStateCreateInfo samples{};
    samples.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    samples.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
    // Blending stays off because the struct is zeroed, so the shader's output replaces the
    // target's texel. The write mask must be set by hand, as zero would write no channel.
    VkPipelineColorBlendAttachmentState blend{};
    blend.colorWriteMask =
        VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
    VkPipelineColorBlendStateCreateInfo blending{};
    blending.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    blending.attachmentCount = 1;
    blending.pAttachments = &blend;
    VkGraphicsPipelineCreateInfo pipeline_info{};
    pipeline_info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    pipeline_info.stageCount = 2;
    pipeline_info.pStages = stages;
    pipeline_info.pVertexInputState = &input;
    pipeline_info.pInputAssemblyState = &assembly;
    pipeline_info.pViewportState = &viewports;
    pipeline_info.pRasterizationState = &raster;
    pipeline_info.pMultisampleState = &samples;
    // The depth state is left null, which is allowed because the pass has no depth attachment.
    pipeline_info.pColorBlendState = &blending;
    pipeline_info.layout = layout;
    pipeline_info.renderPass = pass;
    VkPipeline pipeline;
    vk_ok(vkCreateGraphicsPipelines(v.device, VK_NULL_HANDLE, 1, &pipeline_info, nullptr, &pipeline), "a pipeline");
    v.made.push_back([&v, pipeline] { vkDestroyPipeline(v.device, pipeline, nullptr); });

    const Vk::Buffer vertices =
        v.buffer(d.vertices.size(), VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, d.vertices.empty() ? nullptr : d.vertices.data());

    // The work: textures and the target filled, the draw, the target copied out.
    VkCommandBufferAllocateInfo cb_info{};
    cb_info.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO;
    cb_info.commandPool = v.pool;
    cb_info.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    cb_info.commandBufferCount = 1;
    VkCommandBuffer c;
    vk_ok(vkAllocateCommandBuffers(v.device, &cb_info, &c), "a command buffer");
    // Registered last, so it is freed first, before the pipeline and the sets it refers to.
    v.made.push_back([&v, c] { vkFreeCommandBuffers(v.device, v.pool, 1, &c); });
    VkCommandBufferBeginInfo begin{};
    begin.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO;
    vk_ok(vkBeginCommandBuffer(c, &begin), "beginning the commands");
    // All fills are recorded before the render pass begins, since Vulkan does not allow these
    // copies inside one.
    for (std::size_t i = 0; i < textures.size(); ++i) {
        Vk::copy_in(c, texture_in[i].buffer, textures[i].image, d.textures[i].width, d.textures[i].height);
        Vk::barrier(c, textures[i].image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL);
    }
    Vk::copy_in(c, target_in.buffer, target.image, d.width, d.height);
    Vk::barrier(c, target.image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL);
    VkRenderPassBeginInfo pass_begin{};
    pass_begin.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO;
    pass_begin.renderPass = pass;
    pass_begin.framebuffer = framebuffer;
    pass_begin.renderArea = scissor;
    vkCmdBeginRenderPass(c, &pass_begin, VK_SUBPASS_CONTENTS_INLINE);
    vkCmdBindPipeline(c, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline);
    vkCmdBindDescriptorSets(c, VK_PIPELINE_BIND_POINT_GRAPHICS, layout, 0, 4, sets, 0, nullptr);
    if (d.stride != 0) {
        const VkDeviceSize offset = 0;
        vkCmdBindVertexBuffers(c, 0, 1, &vertices.buffer, &offset);
    }
    // One instance of a triangle list: a count of 6 gives two triangles.
    vkCmdDraw(c, d.vertex_count, 1, 0, 0);
    vkCmdEndRenderPass(c);
    // Rows come out packed as they went in. For the 3 by 2 Rg8 target, row 0 is bytes 0 to 5 and
    // row 1 is bytes 6 to 11.
    VkBufferImageCopy region{};
    region.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1};
    region.imageExtent = {d.width, d.height, 1};
    vkCmdCopyImageToBuffer(c, target.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, target_out.buffer, 1, &region);
    vk_ok(vkEndCommandBuffer(c), "ending the commands");
    VkSubmitInfo submit{};
    submit.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO;
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &c;
    vk_ok(vkQueueSubmit(v.queue, 1, &submit, VK_NULL_HANDLE), "the submit");
    // No fence is used; the whole queue is waited for instead, because the mapped bytes are only
    // complete once the copy has run.
    vk_ok(vkQueueWaitIdle(v.queue), "waiting for the queue");

    const auto* out = static_cast<const std::uint8_t*>(target_out.mapped);
    // The vector is built before the locals are destroyed, so the bytes are copied out while the
    // buffer is still mapped.
    return {out, out + target_bytes};
}

}  // namespace zelk::test
