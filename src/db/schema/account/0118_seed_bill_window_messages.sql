-- The messages of the bill window's save, draft, change, reversal and
-- delete, and the refusal of a second posting of one bill.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 1006, '%s已经修改，是否保存？', 'LANG_MSG_MESSAGE1006'),
    (1, 6051, '［%s］【%s】保存成功。', 'LANG_MSG_MESSAGE6051'),
    (1, 6056, '［%s］【%s】已存为草稿。', 'LANG_MSG_MESSAGE6056'),
    (1, 6057, '单据编号【%s】已经被使用，不能保存。', 'LANG_MSG_MESSAGE6057'),
    (1, 6061, '这张单据已经过账，不能再次过账。请在单据查询中查看它。', 'LANG_MSG_MESSAGE6061'),
    (1, 6103, '录入成本单价', 'LANG_MSG_MESSAGE6103'),
    (1, 6113, '您没有[%s]的权限，不能在[%s]中执行该操作。', 'LANG_MSG_MESSAGE6113'),
    (1, 8019, '草稿已经过账，是否删除这张草稿？', 'LANG_MSG_MESSAGE8019'),
    (1, 8175, '单据已经生成凭证，不能修改或删除！', 'LANG_MSG_MESSAGE8175'),
    (1, 8176, '单据已经被其他单据结算，不能修改或删除！', 'LANG_MSG_MESSAGE8176')
ON CONFLICT DO NOTHING;
