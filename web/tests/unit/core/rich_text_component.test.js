// @vitest-environment jsdom
import { describe, it, expect } from 'vitest';
import { mount } from '@vue/test-utils';
import RichText from '../../../components/rich-text.vue';

describe('rich-text component', () => {
  it('renders backend HTML without scripts or handlers, keeping pictures and their class', async () => {
    const wrapper = mount(RichText, {
      props: { nodes: '<p>题干<img src="/a.png" class="rich-img" onerror="steal()"><script>steal()</script></p>' },
    });
    expect(wrapper.html()).toContain('<p>题干<img src="/a.png" class="rich-img"></p>');
    expect(wrapper.find('script').exists()).toBe(false);
    await wrapper.setProps({ nodes: '<a href="javascript:steal()">链接</a>' });
    expect(wrapper.find('a').attributes('href')).toBeUndefined();
  });

  it('renders nothing for empty content', () => {
    expect(mount(RichText).element.innerHTML).toBe('');
  });
});
