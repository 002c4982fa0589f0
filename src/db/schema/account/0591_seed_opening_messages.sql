-- The refusals of the opening stock, its batches and serials and the
-- consignment openings.

INSERT INTO B_Mesglb (Version, mesgno, messages, mesg_mc) VALUES
    (1, 2138, '序列号由前缀加数字位组成，数字位按起止数依次生成。', 'LANG_MSG_MESSAGE2138'),
    (1, 2159, '期初数量不能小于0！', 'LANG_MSG_MESSAGE2159'),
    (1, 2172, '批次数量合计与期初库存数量不相等，是否退出？', 'LANG_MSG_MESSAGE2172'),
    (1, 2231, '这是商品类别，请选择明细商品修改期初！', 'LANG_MSG_MESSAGE2231'),
    (1, 2232, '请选择一个具体的仓库。', 'LANG_MSG_MESSAGE2232'),
    (1, 2233, '数量不能小于等于零。', 'LANG_MSG_MESSAGE2233'),
    (1, 2234, '批号不能为空。', 'LANG_MSG_MESSAGE2234'),
    (1, 2235, '没有找到这条期初记录，它可能已被删除。', 'LANG_MSG_MESSAGE2235'),
    (1, 2236, '请录入序列号。', 'LANG_MSG_MESSAGE2236'),
    (1, 2237, '该商品已经有这个序列号了。', 'LANG_MSG_MESSAGE2237'),
    (1, 2238, '期初的成本金额或结算金额不能小于等于零。', 'LANG_MSG_MESSAGE2238'),
    (1, 2239, '没有这个商品。', 'LANG_MSG_MESSAGE2239'),
    (1, 2241, '期初库存数量不能小于0！', 'LANG_MSG_MESSAGE2241');
